#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

/** Measurements shared by the filter tests: responses are judged from impulse responses, by the
    magnitude at a frequency, never by the code's intermediate values. */
namespace filtertest
{
inline std::vector<float> impulse (int numSamples)
{
    std::vector<float> signal (static_cast<size_t> (numSamples), 0.0f);
    signal[0] = 1.0f;
    return signal;
}

/** Deterministic white noise in -1 to 1, the same on every platform. */
inline std::vector<float> noise (int numSamples, uint32_t seed)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));
    auto state = seed * 2654435761u + 1u;

    for (auto& sample : signal)
    {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float> (state >> 8) / 8388608.0f - 1.0f;
    }

    return signal;
}

/** The magnitude in dB at a frequency of the system whose (decayed) impulse response is given. */
inline double magnitudeDb (const std::vector<float>& response, double frequency, double sampleRate)
{
    // The tail below 1e-12 adds nothing measurable; skipping it keeps Debug runs quick.
    auto length = response.size();
    while (length > 1 && std::abs (response[length - 1]) < 1.0e-12f)
        --length;

    const auto omega = 2.0 * 3.14159265358979323846 * frequency / sampleRate;
    const auto stepCos = std::cos (omega), stepSin = std::sin (omega);
    double phasorRe = 1.0, phasorIm = 0.0, sumRe = 0.0, sumIm = 0.0;

    for (size_t i = 0; i < length; ++i)
    {
        const auto sample = static_cast<double> (response[i]);
        sumRe += sample * phasorRe;
        sumIm -= sample * phasorIm;
        const auto nextRe = phasorRe * stepCos - phasorIm * stepSin;
        phasorIm = phasorRe * stepSin + phasorIm * stepCos;
        phasorRe = nextRe;
    }

    return 10.0 * std::log10 (sumRe * sumRe + sumIm * sumIm);
}

/** count frequencies spaced evenly on a log scale from low to high, both included. */
inline std::vector<double> logFrequencies (double low, double high, int count)
{
    std::vector<double> frequencies;

    for (int i = 0; i < count; ++i)
        frequencies.push_back (low * std::pow (high / low, i / static_cast<double> (count - 1)));

    return frequencies;
}

inline bool allFinite (const std::vector<float>& signal)
{
    for (auto sample : signal)
        if (! std::isfinite (sample))
            return false;

    return true;
}

inline float peak (const std::vector<float>& signal)
{
    float result = 0.0f;

    for (auto sample : signal)
        result = std::max (result, std::abs (sample));

    return result;
}
} // namespace filtertest
