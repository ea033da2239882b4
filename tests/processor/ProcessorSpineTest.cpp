#include "KorvelinTemplateAudioProcessor.h"

#include <gtest/gtest.h>

TEST (ProcessorSpine, Builds)
{
    KorvelinTemplateAudioProcessor processor;
    EXPECT_EQ (processor.getParameters().size(), 21);
}
