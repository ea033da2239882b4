-- Loads Quindle v4 into a headless Ardour session and checks what a user of the DAW relies on:
-- Ardour finds the plug-in, shows its parameters with the right names in the right order,
-- parameter changes reach the plug-in, and audio comes out of it at a sane level.
--
-- Run by run-ardour-test.sh as:  ardour7-lua hosts-plugin.lua <new session directory>
-- The audio comes from Ardour's dummy backend, which generates test tones on its capture
-- ports, so no sound hardware or sound server is involved.

local PLUGIN_NAME = "Quindle v4"
local PLUGIN_VENDOR = "Korvelin"
local EXPECTED_PARAMETERS = {
    "Pattern", "Seq Rate Num", "Seq Rate Denom", "Seq Swing",
    "Gate Time", "Gate Tie", "Gate Lag",
    "Filter Frequency", "Filter Type", "Filter Resonance", "Filter Spread", "Filter Level", "Filter Mix",
    "Band 1 Level", "Band 2 Level", "Band 3 Level", "Band 4 Level",
    "Band 5 Level", "Band 6 Level", "Band 7 Level", "Band 8 Level",
}
-- Mid-band tones keep the level check away from the crossover's outermost bands; the plain
-- sine is the fallback for Ardour versions that name their generators differently.
local PREFERRED_DEVICES = { "Sine Wave 1K, 1/3 Oct", "Sine Wave" }
local SAMPLE_RATE = 48000
-- The default patch sums the crossover bands back together, which is close to but not
-- exactly the input; anything outside this window is a broken signal path, not filter ripple.
local MAX_LEVEL_DEVIATION_DB = 6.0
local SILENCE_DB = -60.0

local session_dir = arg[1]
if session_dir == nil or session_dir == "" then
    print("usage: ardour7-lua hosts-plugin.lua <new session directory>")
    os.exit(2)
end

local session = nil

local function shutdown()
    if session ~= nil then
        if session:transport_rolling() then
            session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
            ARDOUR.LuaAPI.usleep(200000)
        end
        close_session()
        session = nil
    end
    if AudioEngine:running() then
        AudioEngine:stop(false)
    end
end

local function fail(message)
    print("ARDOUR HOST TEST FAILED: " .. message)
    io.stdout:flush()
    shutdown()
    os.exit(1)
end

local function check(condition, message)
    if not condition then
        fail(message)
    end
end

-- Most of what we ask of Ardour is carried out by its process thread, so results show up a
-- few cycles later. The limit only keeps a broken run from hanging; it is never what passes.
local function wait_for(predicate, seconds)
    for _ = 1, math.ceil(seconds * 20) do
        if predicate() then
            return true
        end
        ARDOUR.LuaAPI.usleep(50000)
    end
    return predicate()
end

local function is_nil_handle(handle)
    return handle == nil or handle:isnil()
end

------------------------------------------------------------------------------------------------
-- Engine

-- The dummy backend is hidden from users by default; the headless session needs it.
ARDOUR.config():set_hide_dummy_backend(false)
-- Auto-connection runs on a separate thread and could add connections after ours; both
-- tracks must hear exactly the same capture ports for the level comparison to mean anything.
ARDOUR.config():set_input_auto_connect(ARDOUR.AutoConnectOption.ManualConnect)

local backend = AudioEngine:set_backend("None (Dummy)", "", "")
check(not is_nil_handle(backend), "Ardour's dummy audio backend is not available")

local offered = {}
for device in backend:enumerate_devices():iter() do
    offered[device.name] = true
end
local device_name = nil
for _, name in ipairs(PREFERRED_DEVICES) do
    if offered[name] then
        device_name = name
        break
    end
end
check(device_name ~= nil, "the dummy backend offers no sine generator")
backend:set_device_name(device_name)
backend:set_sample_rate(SAMPLE_RATE)

check(AudioEngine:start(false) == 0 and AudioEngine:running(), "the audio engine did not start")
print(string.format("engine: dummy backend, device '%s', %d Hz, %d samples per cycle",
                    device_name, backend:sample_rate(), backend:buffer_size()))

------------------------------------------------------------------------------------------------
-- Discovery: the first engine start makes the plug-in manager read the scanner's cache.

local info = nil
local vst3_seen = {}
for plugin_info in ARDOUR.LuaAPI.list_plugins():iter() do
    if plugin_info.type == ARDOUR.PluginType.VST3 then
        vst3_seen[#vst3_seen + 1] = plugin_info.name
        if plugin_info.name == PLUGIN_NAME then
            info = plugin_info
        end
    end
end
check(info ~= nil, string.format("Ardour does not list the VST3 plug-in '%s' (VST3 plug-ins it knows: %s)",
                                 PLUGIN_NAME, #vst3_seen > 0 and table.concat(vst3_seen, ", ") or "none"))
print(string.format("found: '%s' by '%s', id %s", info.name, info.creator, info.unique_id))
check(info.creator == PLUGIN_VENDOR,
      string.format("the plug-in's vendor is '%s', expected '%s'", info.creator, PLUGIN_VENDOR))

------------------------------------------------------------------------------------------------
-- Session with a dry reference track, the plug-in on a stereo track and on a mono track.

session = create_session(session_dir, "quindle-host-test", SAMPLE_RATE)
check(session ~= nil, "could not create a session in " .. session_dir)

local function new_track(inputs, name)
    local tracks = session:new_audio_track(inputs, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                           ARDOUR.TrackMode.Normal, true)
    check(tracks:size() == 1, "could not create the track '" .. name .. "'")
    return tracks:front()
end

local function insert_plugin(track)
    local processor = ARDOUR.LuaAPI.new_plugin(session, PLUGIN_NAME, ARDOUR.PluginType.VST3, "")
    check(not is_nil_handle(processor), "Ardour could not instantiate '" .. PLUGIN_NAME .. "'")
    check(track:add_processor_by_index(processor, 0, nil, true) == 0,
          "Ardour refused to insert the plug-in on the track '" .. track:name() .. "'")
    check(not track:nth_plugin(0):isnil() and track:nth_plugin(0):name() == processor:name(),
          "the plug-in is not in the processor chain of '" .. track:name() .. "'")
    local insert = processor:to_insert()
    print(string.format("inserted on '%s': %d in, %d out (plug-in's own layout %d in, %d out)", track:name(),
                        insert:input_streams():n_audio(), insert:output_streams():n_audio(),
                        insert:natural_input_streams():n_audio(), insert:natural_output_streams():n_audio()))
    return processor
end

local dry = new_track(2, "Dry")
local stereo = new_track(2, "Quindle Stereo")
local mono = new_track(1, "Quindle Mono")
local stereo_fx = insert_plugin(stereo)
insert_plugin(mono)

------------------------------------------------------------------------------------------------
-- Parameters as Ardour presents them (JUCE's wrapper appends its Bypass behind ours).

local plugin = stereo_fx:to_insert():plugin(0)
local names = {}
local control_index = {}
for j = 0, plugin:parameter_count() - 1 do
    if plugin:parameter_is_control(j) and plugin:parameter_is_input(j) then
        local label = plugin:parameter_label(j)
        names[#names + 1] = label
        -- set/get_processor_param count control inputs only, not raw parameter numbers.
        control_index[label] = #names - 1
    end
end
print(string.format("parameters (%d):", #names))
for i, name in ipairs(names) do
    print(string.format("  %2d  %s", i - 1, name))
end
check(#names >= #EXPECTED_PARAMETERS,
      string.format("Ardour shows %d parameters, expected at least %d", #names, #EXPECTED_PARAMETERS))
for i, expected in ipairs(EXPECTED_PARAMETERS) do
    check(names[i] == expected,
          string.format("parameter %d is '%s', expected '%s'", i - 1, tostring(names[i]), expected))
end

local function set_and_read_back(name, value)
    local index = control_index[name]
    local original = ARDOUR.LuaAPI.get_processor_param(stereo_fx, index, true)
    check(math.abs(original - value) > 0.05, "pick a test value away from the current one for " .. name)
    check(ARDOUR.LuaAPI.set_processor_param(stereo_fx, index, value), "Ardour refused to set '" .. name .. "'")
    -- The read goes through the plug-in instance, not through Ardour's control cache.
    local landed = wait_for(function()
        return math.abs(ARDOUR.LuaAPI.get_processor_param(stereo_fx, index, true) - value) < 1e-4
    end, 5)
    local got = ARDOUR.LuaAPI.get_processor_param(stereo_fx, index, true)
    check(landed, string.format("'%s' set to %.4f reads back as %.4f", name, value, got))
    print(string.format("set '%s' %.4f -> %.4f, read back %.4f", name, original, value, got))
    -- Put it back so the audio check runs on the default patch.
    check(ARDOUR.LuaAPI.set_processor_param(stereo_fx, index, original), "could not restore '" .. name .. "'")
    check(wait_for(function()
        return math.abs(ARDOUR.LuaAPI.get_processor_param(stereo_fx, index, true) - original) < 1e-4
    end, 5), "'" .. name .. "' did not return to its original value")
end

set_and_read_back("Band 1 Level", 0.25)
set_and_read_back("Filter Mix", 0.5)

------------------------------------------------------------------------------------------------
-- Audio: feed every track from the same capture ports and compare peak meters after the plug-in
-- with the dry track's.

local _, port_query = AudioEngine:get_backend_ports("", ARDOUR.DataType("audio"),
                                                    ARDOUR.PortFlags.IsOutput | ARDOUR.PortFlags.IsPhysical,
                                                    C.StringVector())
local capture = {}
for name in port_query[4]:iter() do
    capture[#capture + 1] = name
end
check(#capture >= 2, string.format("the dummy backend has %d capture ports, need 2", #capture))

local function feed(track)
    for c = 0, track:n_inputs():n_audio() - 1 do
        local port = track:input():audio(c)
        port:disconnect_all()
        check(port:connect(capture[c + 1]) == 0,
              string.format("could not connect %s to %s", capture[c + 1], port:name()))
        check(port:connected_to(capture[c + 1]), port:name() .. " is not connected to " .. capture[c + 1])
    end
    -- Not rec-armed and rolling would mean playing from disk, i.e. silence.
    track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
end

for _, track in ipairs({ dry, stereo, mono }) do
    feed(track)
end
for _, track in ipairs({ dry, stereo, mono }) do
    check(wait_for(function() return track:monitoring_state() == ARDOUR.MonitorState.MonitoringInput end, 5),
          "'" .. track:name() .. "' does not monitor its input")
end

local start_sample = session:transport_sample()
session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
check(wait_for(function() return session:transport_rolling() end, 5), "the transport does not roll")

local function level(track, channel)
    return track:peak_meter():meter_level(channel, ARDOUR.MeterType.MeterPeak)
end

-- Meters rise at once but fall slowly, so every reading of a run has to be in range, not
-- just one of them: a plug-in that goes silent or NaN later would still pull them down.
local checks = {
    { track = stereo, channel = 0, reference = 0 },
    { track = stereo, channel = 1, reference = 1 },
    { track = mono, channel = 0, reference = 0 },
}
ARDOUR.LuaAPI.usleep(500000)
for reading = 1, 10 do
    local line = {}
    for _, c in ipairs(checks) do
        local dry_db = level(dry, c.reference)
        local wet_db = level(c.track, c.channel)
        local what = string.format("'%s' channel %d", c.track:name(), c.channel + 1)
        check(dry_db == dry_db and dry_db > SILENCE_DB,
              string.format("the dry reference track shows %.1f dBFS; the dummy backend delivers no tone", dry_db))
        check(wet_db == wet_db, what .. " meters NaN after the plug-in")
        check(wet_db > SILENCE_DB,
              string.format("%s is silent after the plug-in (%.1f dBFS, dry %.1f dBFS)", what, wet_db, dry_db))
        check(math.abs(wet_db - dry_db) <= MAX_LEVEL_DEVIATION_DB,
              string.format("%s is at %.1f dBFS after the plug-in, dry input is %.1f dBFS", what, wet_db, dry_db))
        line[#line + 1] = string.format("%s %.2f dB (dry %.2f)", what, wet_db, dry_db)
    end
    if reading == 1 or reading == 10 then
        print("levels: " .. table.concat(line, ", "))
    end
    ARDOUR.LuaAPI.usleep(100000)
end
check(session:transport_rolling(), "the transport stopped on its own")
check(session:transport_sample() > start_sample, "the transport rolled but the playhead did not move")
print(string.format("transport rolled from sample %d to %d", start_sample, session:transport_sample()))

session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
check(wait_for(function() return not session:transport_rolling() end, 5), "the transport does not stop")

shutdown()
print("ARDOUR HOST TEST PASSED")
