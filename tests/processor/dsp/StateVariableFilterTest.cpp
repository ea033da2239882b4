/*
 * Measures a resonant band-pass by its steady gain for sines, and compares its mono and stereo
 * paths sample by sample. The gain tests go through gainAt, which builds a new filter, holds
 * centre and resonance constant and discards the settling time before it measures. The channel
 * test calls processBlock directly with a moving centre and then reads the stored band values,
 * which show what mono and reset do to the state.
 */
#include "dsp/StateVariableFilter.h"

#include "BandResponseModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

/** The gain of the filter for a sine at frequency, centre and resonance fixed, after it settled. */
double gainAt (double frequency, float centre, float resonance, int stages, double sampleRate = kRate)
{
    auto filter = std::make_unique<StateVariableFilter>();
    filter->prepare (static_cast<float> (sampleRate));

    // Half a second is thrown away so the onset transient does not count, then a quarter second is
    // measured: 24000 and 12000 samples at 48 kHz.
    const auto settle = static_cast<int> (sampleRate * 0.5);
    const auto window = static_cast<int> (sampleRate * 0.25);
    std::vector<float> signal (static_cast<size_t> (settle + window));

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = static_cast<float> (std::sin (2.0 * bandmodel::kPi * frequency * static_cast<double> (i) / sampleRate));

    const std::vector<float> cutoff (signal.size(), centre);
    const std::vector<float> resonances (signal.size(), resonance);
    filter->processBlock (signal.data(), nullptr, cutoff.data(), resonances.data(), stages, static_cast<int> (signal.size()));

    // The input sine has amplitude 1, so the measured output amplitude is the gain itself.
    return bandmodel::amplitudeAt (signal.data() + settle, window, frequency, sampleRate);
}

double db (double gain) { return 20.0 * std::log10 (gain); }
} // namespace

TEST (StateVariableFilter, PeaksAtItsCentreAndNarrowsWithStages)
{
    for (int stages = 1; stages <= 4; ++stages)
    {
        SCOPED_TRACE (stages);
        const auto centre = db (gainAt (960.0, 960.0f, 0.25f, stages));
        const auto octaveBelow = db (gainAt (480.0, 960.0f, 0.25f, stages));
        const auto octaveAbove = db (gainAt (1920.0, 960.0f, 0.25f, stages));

        // The required margin grows with the cascade, since the stages' attenuations add up in
        // decibels: 3 dB for one stage, 12 dB for four.
        EXPECT_GT (centre, octaveBelow + 3.0 * stages);
        EXPECT_GT (centre, octaveAbove + 3.0 * stages);
    }

    // More resonance, a higher peak: the one-stage peak of a Chamberlin band-pass is 1 / q.
    EXPECT_NEAR (gainAt (960.0, 960.0f, 0.0f, 1), 1.0, 0.02);
    // At full resonance q is 0.1225, which puts the peak near 8.16; the tolerance of 0.4 is about
    // 5 percent of that.
    EXPECT_NEAR (gainAt (960.0, 960.0f, 1.0f, 1), 1.0 / 0.1225, 0.4);
}

TEST (StateVariableFilter, StaysBoundedUpToTheHighestCentreTheProcessorAsksFor)
{
    // The processor keeps centres below 0.45 of the sample rate.
    for (const auto rate : { 8000.0, 22050.0, 48000.0 })
        for (const auto resonance : { 0.0f, 1.0f })
            for (int stages = 1; stages <= 4; ++stages)
            {
                // The sine sits 0.1 percent below the limit, for example 3596.4 Hz against a
                // centre of 3600 Hz at 8 kHz. An unstable filter would grow far past the bound
                // within the 0.75 s run.
                const auto gain = gainAt (0.45 * rate * 0.999, static_cast<float> (0.45 * rate), resonance, stages, rate);
                EXPECT_TRUE (std::isfinite (gain));
                EXPECT_LT (gain, 20.0) << rate << " " << resonance << " " << stages;
            }
}

TEST (StateVariableFilter, MonoLeavesTheRightChannelAloneAndStereoMatchesIt)
{
    auto mono = std::make_unique<StateVariableFilter>();
    auto stereo = std::make_unique<StateVariableFilter>();
    mono->prepare (44100.0f);
    stereo->prepare (44100.0f);

    std::vector<float> left (512), right (512), monoLeft (512);
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = right[i] = monoLeft[i] = static_cast<float> (std::sin (0.05 * static_cast<double> (i)));

    std::vector<float> cutoff (512), resonance (512);
    for (size_t i = 0; i < cutoff.size(); ++i)
    {
        // The centre climbs from 200 Hz to 5310 Hz, so both paths must read the control arrays at
        // the same sample positions to stay equal.
        cutoff[i] = 200.0f + 10.0f * static_cast<float> (i); // a per-sample sweep
        resonance[i] = 0.8f;
    }

    mono->processBlock (monoLeft.data(), nullptr, cutoff.data(), resonance.data(), 3, 512);
    stereo->processBlock (left.data(), right.data(), cutoff.data(), resonance.data(), 3, 512);

    EXPECT_EQ (monoLeft, left);
    EXPECT_EQ (right, left);

    // Channel 1 had no buffer in the mono run, so its band values must still be at their initial
    // zero.
    for (int stage = 0; stage < StateVariableFilter::maxStages; ++stage)
        EXPECT_EQ (mono->getBand (1, stage), 0.0f);

    stereo->reset();
    for (int stage = 0; stage < StateVariableFilter::maxStages; ++stage)
        EXPECT_EQ (stereo->getBand (0, stage), 0.0f);
}
