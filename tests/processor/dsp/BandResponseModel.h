#pragma once

#include <array>
#include <cmath>
#include <complex>

/** The frequency response the eight-band path should have, computed from the filters' design
    equations in double precision: second-order Butterworth sections by the bilinear transform with
    prewarping, squared into fourth-order Linkwitz-Riley low-, high- and all-passes. The host tests use
    it as well, since they see the plug-in only from outside. */
namespace bandmodel
{
using Complex = std::complex<double>;

constexpr double kPi = 3.14159265358979323846;

/** One Butterworth section at cutoff, evaluated at frequency. */
inline Complex butterworth (double cutoff, double frequency, double sampleRate, bool lowPass)
{
    const auto k = std::tan (kPi * cutoff / sampleRate);
    const auto d = k * k + 1.0 + std::sqrt (2.0) * k;
    const auto c0 = 2.0 * (1.0 - k * k) / d;
    const auto c1 = (-1.0 - k * k + std::sqrt (2.0) * k) / d;
    const auto gain = lowPass ? k * k / d : 1.0 / d;
    const auto middle = lowPass ? 2.0 : -2.0;
    const auto z1 = std::polar (1.0, -2.0 * kPi * frequency / sampleRate);
    return gain * (1.0 + middle * z1 + z1 * z1) / (1.0 - c0 * z1 - c1 * z1 * z1);
}

struct Model
{
    double sampleRate = 48000.0;

    Complex lp (double cutoff, double f) const { const auto h = butterworth (cutoff, f, sampleRate, true); return h * h; }
    Complex hp (double cutoff, double f) const { const auto h = butterworth (cutoff, f, sampleRate, false); return h * h; }
    Complex ap (double cutoff, double f) const { return lp (cutoff, f) + hp (cutoff, f); }

    /** The eight bands at frequency f for split frequencies scaled by factor. */
    std::array<Complex, 8> bands (double f, double factor = 1.0) const
    {
        const auto e = [factor] (int k) { return 40.0 * std::pow (2.0, k) * factor; };
        const auto low = lp (e (4), f);
        const auto high = hp (e (4), f);

        return { low * ap (e (3), f) * ap (e (2), f) * lp (e (1), f),
                 low * ap (e (3), f) * lp (e (2), f) * hp (e (1), f),
                 low * lp (e (3), f) * hp (e (2), f) * hp (e (1), f),
                 low * hp (e (3), f) * hp (e (2), f) * hp (e (1), f),
                 high * ap (e (7), f) * ap (e (6), f) * lp (e (5), f),
                 high * ap (e (7), f) * lp (e (6), f) * hp (e (5), f),
                 high * lp (e (7), f) * hp (e (6), f) * hp (e (5), f),
                 high * hp (e (7), f) * hp (e (6), f) * hp (e (5), f) };
    }

    /** The magnitude in dB of the sum of the bands whose gains are given. */
    double sumDb (double f, const std::array<double, 8>& gains) const
    {
        const auto b = bands (f);
        Complex sum;

        for (size_t k = 0; k < 8; ++k)
            sum += gains[k] * b[k];

        return 20.0 * std::log10 (std::abs (sum));
    }
};

inline std::array<double, 8> allBands() { return { 1, 1, 1, 1, 1, 1, 1, 1 }; }

/** The amplitude of the component at exactly frequency in a window holding whole cycles of it. */
template <typename Sample>
double amplitudeAt (const Sample* signal, int numSamples, double frequency, double sampleRate)
{
    Complex sum;

    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (signal[i]) * std::polar (1.0, -2.0 * kPi * frequency * i / sampleRate);

    return 2.0 * std::abs (sum) / numSamples;
}
} // namespace bandmodel
