/*
 * Keeps a process-wide list of sample objects for stream classes and runs each one through a
 * harness with parameters. AddStreamSample appends a class name, a label and a factory to the
 * list. The suite's parameter range is read from the list's size, so every sample must be
 * registered before the suite is instantiated. Each parameter is an index into the list. One test
 * saves, loads and saves again and compares the bytes; another loads every truncated prefix and
 * checks that no object is left alive; a coverage test checks that each class with a real factory
 * has a sample.
 */
#include "StreamSamples.h"
#include "TestObjects.h"
#include "ZylFactoryMap.h"
#include <gtest/gtest.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

using namespace Zyl;

// The list is a function-local static, so it is built on its first call and is already constructed
// when a registration running during static initialization in another file reaches it.
std::vector<StreamSample>& GetStreamSamples ()
{
    static std::vector<StreamSample> s_kSamples;
    return s_kSamples;
}

// Always returns true; the result carries no failure and only lets a registration initialize a
// value.
bool AddStreamSample (const char* acClass, const char* acLabel,
    std::function<SmartPointer<Object>()> oMake)
{
    GetStreamSamples().push_back({ acClass, acLabel, std::move(oMake) });
    return true;
}

// Gives the controller a name and a non-default repeat mode, so the round trip also carries those
// fields.
ZYL_STREAM_SAMPLE("TavTestController", "named, bouncing", [] {
    SmartPointer<TestController> spkController = new TestController;
    spkController->SetName("bouncer");
    spkController->Repeat() = Controller::BOUNCE;
    return SmartPointer<Object>(spkController);
})

ZYL_STREAM_SAMPLE("TavTestObject", "with two controllers", [] {
    // Two attached controllers make the save write a chain of controllers behind the object, not
    // just one.
    SmartPointer<Object> spkObject = new TestObject;
    spkObject->AttachController(new TestController);
    spkObject->AttachController(new TestController);
    return spkObject;
})

namespace
{

// The test parameter is an index into GetStreamSamples(), so the list must not change once the
// tests are running.
class StreamHarness : public ::testing::TestWithParam<int>
{
protected:
    const StreamSample& Sample () const { return GetStreamSamples()[GetParam()]; }
};

// Builds a test name from the class and the label, turning every character that is not a letter or
// a digit into an underscore. For example, "TavTestController" with "named, bouncing" gives
// "TavTestController_named__bouncing".
std::string SampleName (const ::testing::TestParamInfo<int>& rkInfo)
{
    const StreamSample& rkSample = GetStreamSamples()[rkInfo.param];
    std::string kName = rkSample.kClass + "_" + rkSample.kLabel;
    for (char& rcChar : kName)
    {
        // The cast to unsigned char keeps isalnum defined for bytes above 127, which would
        // otherwise reach it as negative values.
        if (!isalnum((unsigned char)rcChar))
            rcChar = '_';
    }
    return kName;
}

}

TEST_P(StreamHarness, SaveLoadSaveGivesEqualBytes)
{
    SmartPointer<Object> spkObject = Sample().oMake();
    // The factory's object must report the class the sample is filed under, or the coverage test
    // would count it for the wrong class.
    ASSERT_STREQ(Sample().kClass.c_str(), spkObject->GetTypeRecord().GetName());

    Stream kFirst;
    ASSERT_TRUE(kFirst.Save({ spkObject })) << kFirst.GetError();
    int iRecords = 0;
    for (const Object* pkObject : kFirst.GetOrdered())
        iRecords += pkObject->GetDiskSize();
    // The buffer must be exactly the header, 12 more bytes, and the disk size of each object in
    // the stream's save order, with nothing else written.
    EXPECT_EQ(Stream::HEADER_SIZE + 12 + iRecords, kFirst.BufferSize());

    Stream kLoaded;
    ASSERT_TRUE(kLoaded.Load(kFirst.GetBuffer(), kFirst.BufferSize())) << kLoaded.GetError();
    ASSERT_EQ(1, kLoaded.GetObjectCount());
    Object* pkLoaded = kLoaded.GetObjectAt(0);
    // Both type records are compared by address, so the loaded object must resolve to the same
    // registered type record, not to a copy of it.
    EXPECT_EQ(&spkObject->GetTypeRecord(), &pkLoaded->GetTypeRecord());

    // ZYL_WRITE_STREAM_SEEDS=<folder> keeps every sample's bytes there, as
    // seeds for the stream loader's fuzz target.
    if (const char* acSeeds = std::getenv("ZYL_WRITE_STREAM_SEEDS"))
    {
        // The seed file is named like the test; TestParamInfo is given the index as both its
        // parameter and its index, since SampleName reads only the parameter.
        std::ofstream kSeed(std::string(acSeeds) + "/" + SampleName(
            ::testing::TestParamInfo<int>(GetParam(), GetParam())), std::ios::binary);
        kSeed.write(kFirst.GetBuffer(), kFirst.BufferSize());
    }

    Stream kSecond;
    ASSERT_TRUE(kSecond.Save({ pkLoaded })) << kSecond.GetError();
    ASSERT_EQ(kFirst.BufferSize(), kSecond.BufferSize());
    // A save of the loaded object must reproduce the first save byte for byte, which shows that
    // the load lost no field the save writes.
    EXPECT_EQ(0, std::memcmp(kFirst.GetBuffer(), kSecond.GetBuffer(), kFirst.BufferSize()));
}

// Every prefix, from zero bytes up to one byte short of the full stream, must be refused, and the
// count of live objects must return to its value before the loop, so a failed load frees whatever
// it had built.
TEST_P(StreamHarness, TruncationAtEveryOffsetFailsCleanly)
{
    std::vector<char> kBytes = SaveToBytes({ Sample().oMake() });
    ASSERT_FALSE(kBytes.empty());
    int iLive = Object::ms_iLiveObjects;
    for (int iSize = 0; iSize < (int)kBytes.size(); iSize++)
    {
        Stream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), iSize)) << "size " << iSize;
        ASSERT_EQ(iLive, Object::ms_iLiveObjects) << "size " << iSize;
    }
}

// The range is half-open: indices 0 to size minus 1, one test per sample.
INSTANTIATE_TEST_SUITE_P(EveryClass, StreamHarness,
    ::testing::Range(0, (int)GetStreamSamples().size()), SampleName);

// Collects the sampled class names first, then checks each factory map entry against them; entries
// whose factory is NullFactory are skipped.
TEST(StreamHarnessCoverage, EveryClassWithAFactoryHasASample)
{
    std::set<std::string> kSampled;
    for (const StreamSample& rkSample : GetStreamSamples())
        kSampled.insert(rkSample.kClass);
    for (const auto& rkEntry : FactoryMap::GetMap())
    {
        if (rkEntry.second != &FactoryMap::NullFactory)
        {
            EXPECT_TRUE(kSampled.count(rkEntry.first)) << rkEntry.first << " has no sample";
        }
    }
}
