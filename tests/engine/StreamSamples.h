#ifndef STREAMSAMPLES_H
#define STREAMSAMPLES_H

// Sample objects for the stream harness: every class that a stream can build
// registers one or more samples (from its own test file) with
// ZYL_STREAM_SAMPLE, and the harness saves, loads, saves again and truncates
// each of them. A class with a factory and no sample fails the harness.
#include "ZylObject.h"
#include <functional>
#include <string>
#include <vector>

struct StreamSample
{
    std::string kClass;     // the stream name of the sample's class
    std::string kLabel;     // tells samples of one class apart
    std::function<Zyl::SmartPointer<Zyl::Object>()> oMake;
};

std::vector<StreamSample>& GetStreamSamples ();
bool AddStreamSample (const char* acClass, const char* acLabel,
    std::function<Zyl::SmartPointer<Zyl::Object>()> oMake);

#define ZYL_STREAM_SAMPLE_NAME2(line) gs_bStreamSample##line
#define ZYL_STREAM_SAMPLE_NAME(line) ZYL_STREAM_SAMPLE_NAME2(line)
// ZYL_STREAM_SAMPLE("TavNode", "two children", [] { ... return object; })
#define ZYL_STREAM_SAMPLE(classname, label, maker) \
    [[maybe_unused]] static const bool ZYL_STREAM_SAMPLE_NAME(__LINE__) = \
        AddStreamSample(classname, label, maker);

#endif
