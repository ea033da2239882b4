#pragma once

/** The step clock: for every sample, which step of the playing pattern sounds and how far it has got.

    Steps come in pairs of a fixed length in samples, set by the tempo and the step rate; the swing
    divides each pair into a longer and a shorter step. The cycle holds twice the pattern length in
    steps, because with an odd length a pair straddles the end of the pattern and the long and the short
    step swap places from one run of the pattern to the next. The clock advances one sample per processed
    sample; the processor re-locks it to the host's musical position with `resyncToPosition` whenever
    the transport starts or jumps.
*/
class SequencerClock
{
public:
    /** At the start of its first step pair, with every length 0 until `prepare` and `setupBlock`. */
    SequencerClock() = default;

    /** Sets the sample rate; the clock keeps its place. */
    void prepare (float newSampleRate) noexcept;

    /** Sets up one block: the stored pattern length (truncated, then held to 1 to 32), the step rate as
        numerator / denominator of a whole note, the block's tempo in BPM and the swing (0.2 to 0.8).
        A pair left beyond a shrunken cycle starts over at step 0. */
    void setupBlock (float storedLength, double rateRatio, float tempo, float swing) noexcept;

    /** False when the block's tempo is 0 or below: the clock then holds for the block. */
    bool isRunning() const noexcept { return running; }

    /** Re-locks the clock to the host position: the place it would have reached running at this tempo
        from the host's time zero, folded into one cycle. Does nothing while the clock holds. */
    void resyncToPosition (double ppqPosition, double hostTempo) noexcept;

    /** Puts the clock where that many single-sample advances from the start of the cycle would leave it,
        in constant time (a cycle can be tens of millions of samples long). */
    void placeAfterAdvances (double numAdvances) noexcept;

    /** Writes the step index and the position within the step of numSamples samples, advancing the clock
        one sample per sample (or holding it, see `isRunning`). */
    void process (int* stepBuffer, float* positionBuffer, int numSamples) noexcept;

    int getLength() const noexcept { return length; }
    float getSampleRate() const noexcept { return sampleRate; }
    float getSamplesPerPair() const noexcept { return samplesPerPair; }
    float getFirstStepSamples() const noexcept { return firstStepSamples; }
    float getCycleSamples() const noexcept { return cycleSamples; }
    float getPhase() const noexcept { return phase; }
    int getPairStart() const noexcept { return pairStart; }
    int getSecondHalf() const noexcept { return secondHalf; }

    /** The step the next sample will have. */
    int getStep() const noexcept;

    /** The longest pattern in steps. */
    static constexpr int maxLength = 32;

private:
    void advance() noexcept;

    float sampleRate = 0.0f;
    float samplesPerPair = 0.0f;
    float firstStepSamples = 0.0f;
    float secondStepSamples = 0.0f;
    float firstStepScale = 0.0f;
    float secondStepScale = 0.0f;
    int length = maxLength;
    float cycleSamples = 0.0f;
    float phase = 0.0f;
    int pairStart = 0;
    int secondHalf = 0;
    bool running = false;
};
