/*
 * Drives a Spatial's local translation, rotation and scale from keyframes. The keys are stored
 * either as three channels, each with its own time array, or as one shared time array that indexes
 * all three key arrays. The Set*Keys methods take ownership of the caller's arrays, which must
 * come from new[] because RemoveAllKeys frees them with delete[]. Update maps the application time
 * and asks FindKeyInterval, which caches the last index, for the bracketing keys once per channel
 * or once in shared mode; it then lerps translation and scale and slerps rotation. StreamLoad,
 * StreamSave and GetDiskSize share one layout: a shared flag, then either the shared count and
 * arrays or three channels of count, times and keys.
 */
#include "ZylKeyframeController.h"
#include "ZylFactoryMap.h"
#include "ZylSpatial.h"
#include "ZylStream.h"
#include "ZylTextTree.h"
#include <cmath>
#include <memory>
#include <string>

namespace Zyl
{

ZYL_IMPLEMENT_RTTI(KeyframeController, Controller)
ZYL_IMPLEMENT_FACTORY(KeyframeController)

KeyframeController::KeyframeController ()
    : m_iTranslateQuantity(0), m_afTranslateTime(nullptr), m_akTranslateKey(nullptr),
      m_iTranslateLast(0), m_iRotateQuantity(0), m_afRotateTime(nullptr),
      m_akRotateKey(nullptr), m_iRotateLast(0), m_iScaleQuantity(0),
      m_afScaleTime(nullptr), m_afScaleKey(nullptr), m_iScaleLast(0),
      m_iSharedQuantity(0), m_afSharedTime(nullptr), m_iSharedLast(0)
{
}

KeyframeController::~KeyframeController ()
{
    RemoveAllKeys();
}

void KeyframeController::RemoveAllKeys ()
{
    // With shared times the channel time arrays are null.
    delete[] m_afTranslateTime;
    delete[] m_akTranslateKey;
    delete[] m_afRotateTime;
    delete[] m_akRotateKey;
    delete[] m_afScaleTime;
    delete[] m_afScaleKey;
    delete[] m_afSharedTime;
    // Null pointers and zero counts leave the controller with no keys, so a repeated call or a
    // later Set*Keys never deletes an array twice.
    m_afTranslateTime = m_afRotateTime = m_afScaleTime = m_afSharedTime = nullptr;
    m_akTranslateKey = nullptr;
    m_akRotateKey = nullptr;
    m_afScaleKey = nullptr;
    m_iTranslateQuantity = m_iRotateQuantity = m_iScaleQuantity = m_iSharedQuantity = 0;
    m_iTranslateLast = m_iRotateLast = m_iScaleLast = m_iSharedLast = 0;
}

void KeyframeController::LeaveSharedTimes ()
{
    // Leaving shared mode discards all three channels, not only the one being set, because their
    // key arrays belong to the shared block.
    if (m_iSharedQuantity > 0)
        RemoveAllKeys();
}

void KeyframeController::SetSharedQuantity (int iQuantity)
{
    // The channel counts get the same value. Update, StreamSave, PrintTree and the size methods
    // all test m_iSharedQuantity first, so the channel time arrays, which stay null in shared
    // mode, are never read.
    m_iSharedQuantity = iQuantity;
    m_iTranslateQuantity = iQuantity;
    m_iRotateQuantity = iQuantity;
    m_iScaleQuantity = iQuantity;
}

template <class T>
void KeyframeController::SetChannel (int iQuantity, float* afTime, T* akKey, int& riQuantity,
    float*& rafTime, T*& rakKey, int& riLast)
{
    // This must come before the deletes below. If the controller was shared, RemoveAllKeys has
    // already freed these arrays and nulled the referenced members, so the deletes see null.
    LeaveSharedTimes();
    delete[] rafTime;
    delete[] rakKey;
    riQuantity = iQuantity;
    rafTime = afTime;
    rakKey = akKey;
    // The cached search index restarts at the first key for the new arrays.
    riLast = 0;
}

void KeyframeController::SetTranslateKeys (int iQuantity, float* afTime, Vector3* akKey)
{
    SetChannel(iQuantity, afTime, akKey, m_iTranslateQuantity, m_afTranslateTime,
        m_akTranslateKey, m_iTranslateLast);
}

void KeyframeController::SetRotateKeys (int iQuantity, float* afTime, Quaternion* akKey)
{
    SetChannel(iQuantity, afTime, akKey, m_iRotateQuantity, m_afRotateTime, m_akRotateKey,
        m_iRotateLast);
}

void KeyframeController::SetScaleKeys (int iQuantity, float* afTime, float* afKey)
{
    SetChannel(iQuantity, afTime, afKey, m_iScaleQuantity, m_afScaleTime, m_afScaleKey,
        m_iScaleLast);
}

void KeyframeController::SetSharedKeys (int iQuantity, float* afTime,
    Vector3* akTranslate, Quaternion* akRotate, float* afScale)
{
    // Frees any per-channel or earlier shared arrays before adopting the new ones. The per-channel
    // time pointers stay null.
    RemoveAllKeys();
    m_afSharedTime = afTime;
    m_akTranslateKey = akTranslate;
    m_akRotateKey = akRotate;
    m_afScaleKey = afScale;
    SetSharedQuantity(iQuantity);
}

void KeyframeController::CheckKeyTimes (Stream& rkStream, int iQuantity, const float* afTime)
{
    for (int i = 0; i < iQuantity; i++)
    {
        // The negated <= makes a NaN time fail as well, while equal neighbouring times pass. Only
        // the first bad time is reported.
        if (!std::isfinite(afTime[i]) || (i > 0 && !(afTime[i - 1] <= afTime[i])))
        {
            rkStream.SetRecordError("key times that are not finite and ascending");
            return;
        }
    }
}

void KeyframeController::FindKeyInterval (float fTime, int iQuantity, const float* afTime,
    int& riLast, float& rfU, int& riI0, int& riI1)
{
    // Requires iQuantity >= 1, because afTime[0] and afTime[iQuantity - 1] are read
    // unconditionally.
    rfU = 0.0f;
    // Written as negations so that a NaN time clamps to the first key.
    if (!(fTime > afTime[0]))
    {
        riI0 = riI1 = riLast = 0;
        return;
    }
    if (!(fTime < afTime[iQuantity - 1]))
    {
        riI0 = riI1 = riLast = iQuantity - 1;
        return;
    }

    // From here afTime[0] < fTime < afTime[n-1], which stops both walks
    // inside the array. The cached index may date from other keys.
    int k = riLast < 0 ? 0 : (riLast > iQuantity - 1 ? iQuantity - 1 : riLast);
    // Example: with times {0, 1, 2, 4}, fTime 3 and a cached index of 0, the forward walk stops at
    // k = 2 because 4 > 3. That gives keys 2 and 3 with u = (3 - 2) / (4 - 2) = 0.5, and index 2
    // is cached for the next call.
    if (fTime > afTime[k])
    {
        // Using >= steps past runs of equal times, so on exit afTime[k] <= fTime < afTime[k+1] and
        // the divisor below is positive.
        while (fTime >= afTime[k + 1])
            k++;
        riI0 = k;
        riI1 = k + 1;
    }
    else if (fTime == afTime[k])
    {
        // An exact hit returns a single key with u = 0 rather than a zero-length interval.
        riI0 = riI1 = riLast = k;
        return;
    }
    else
    {
        // Ends with afTime[k-1] < fTime < afTime[k], so this interval also has a positive length.
        while (fTime <= afTime[k - 1])
            k--;
        riI0 = k - 1;
        riI1 = k;
    }
    riLast = k;
    rfU = (fTime - afTime[riI0]) / (afTime[riI1] - afTime[riI0]);
}

Vector3 KeyframeController::InterpolateTranslation (float fU, int iI0, int iI1) const
{
    return m_akTranslateKey[iI0] + fU * (m_akTranslateKey[iI1] - m_akTranslateKey[iI0]);
}

Matrix3 KeyframeController::InterpolateRotation (float fU, int iI0, int iI1) const
{
    Matrix3 kRotate;
    Quaternion::Slerp(fU, m_akRotateKey[iI0], m_akRotateKey[iI1]).ToRotationMatrix(kRotate);
    return kRotate;
}

float KeyframeController::InterpolateScale (float fU, int iI0, int iI1) const
{
    return m_afScaleKey[iI0] + fU * (m_afScaleKey[iI1] - m_afScaleKey[iI0]);
}

bool KeyframeController::Update (float fAppTime)
{
    Spatial* pkSpatial = DynamicCast<Spatial>(m_pkObject);
    // Leaves inactive controllers and objects that are not Spatial untouched.
    if (!m_bActive || !pkSpatial)
        return false;

    float fTime = MapTime(fAppTime);
    float fU;
    int iI0, iI1;
    // Shared keys need only one interval search, and its result is reused for all three
    // components.
    if (m_iSharedQuantity > 0)
    {
        FindKeyInterval(fTime, m_iSharedQuantity, m_afSharedTime, m_iSharedLast, fU, iI0, iI1);
        pkSpatial->LocalTranslate() = InterpolateTranslation(fU, iI0, iI1);
        pkSpatial->LocalRotate() = InterpolateRotation(fU, iI0, iI1);
        pkSpatial->LocalScale() = InterpolateScale(fU, iI0, iI1);
        return false;
    }

    // A channel with no keys leaves that part of the local transform as it was.
    if (m_iTranslateQuantity > 0)
    {
        FindKeyInterval(fTime, m_iTranslateQuantity, m_afTranslateTime, m_iTranslateLast,
            fU, iI0, iI1);
        pkSpatial->LocalTranslate() = InterpolateTranslation(fU, iI0, iI1);
    }
    if (m_iRotateQuantity > 0)
    {
        FindKeyInterval(fTime, m_iRotateQuantity, m_afRotateTime, m_iRotateLast, fU, iI0, iI1);
        pkSpatial->LocalRotate() = InterpolateRotation(fU, iI0, iI1);
    }
    if (m_iScaleQuantity > 0)
    {
        FindKeyInterval(fTime, m_iScaleQuantity, m_afScaleTime, m_iScaleLast, fU, iI0, iI1);
        pkSpatial->LocalScale() = InterpolateScale(fU, iI0, iI1);
    }
    return false;
}

template <class T>
void KeyframeController::LoadChannel (Stream& rkStream, int& riQuantity, float*& rafTime,
    T*& rakKey)
{
    int iQuantity = 0;
    rkStream.ReadCount(iQuantity, (int)(sizeof(float) + sizeof(T)));
    std::unique_ptr<float[]> afTime(rkStream.ReadNewArray<float>(iQuantity));
    std::unique_ptr<T[]> akKey(rkStream.ReadNewArray<T>(iQuantity));
    // On a stream error the unique_ptrs free whatever was read, and the channel members keep their
    // previous values.
    if (rkStream.HasError())
        return;
    // Bad key times only record an error. The arrays are still adopted, so the destructor frees
    // them.
    CheckKeyTimes(rkStream, iQuantity, afTime.get());
    riQuantity = iQuantity;
    rafTime = afTime.release();
    rakKey = akKey.release();
}

void KeyframeController::StreamLoad (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLoad(rkStream, pkLink);
    bool bShared = false;
    rkStream.ReadBool(bShared);
    if (!bShared)
    {
        LoadChannel(rkStream, m_iTranslateQuantity, m_afTranslateTime, m_akTranslateKey);
        LoadChannel(rkStream, m_iRotateQuantity, m_afRotateTime, m_akRotateKey);
        LoadChannel(rkStream, m_iScaleQuantity, m_afScaleTime, m_afScaleKey);
        return;
    }

    int iQuantity = 0;
    // Each shared key carries a time, a scale float, a Vector3 and a Quaternion, which is why the
    // element size holds two floats.
    rkStream.ReadCount(iQuantity, (int)(2 * sizeof(float) + sizeof(Vector3) + sizeof(Quaternion)));
    std::unique_ptr<float[]> afTime(rkStream.ReadNewArray<float>(iQuantity));
    std::unique_ptr<Vector3[]> akTranslate(rkStream.ReadNewArray<Vector3>(iQuantity));
    std::unique_ptr<Quaternion[]> akRotate(rkStream.ReadNewArray<Quaternion>(iQuantity));
    std::unique_ptr<float[]> afScale(rkStream.ReadNewArray<float>(iQuantity));
    if (rkStream.HasError())
        return;
    CheckKeyTimes(rkStream, iQuantity, afTime.get());
    // SetSharedKeys frees any arrays set earlier and takes ownership of the four released arrays.
    SetSharedKeys(iQuantity, afTime.release(), akTranslate.release(), akRotate.release(),
        afScale.release());
}

const char* KeyframeController::GetObjectFault () const
{
    // A null object is not a fault. Only an object that cannot be cast to Spatial is reported,
    // since Update would skip it.
    if (m_pkObject && !DynamicCast<Spatial>(m_pkObject))
        return "keyframe controller over an object that is not spatial";
    return nullptr;
}

// The keys hold no object references, so both link steps only forward to Controller.
void KeyframeController::StreamLink (Stream& rkStream, LinkRecord* pkLink)
{
    Controller::StreamLink(rkStream, pkLink);
}

bool KeyframeController::StreamRegister (Stream& rkStream) const
{
    return Controller::StreamRegister(rkStream);
}

template <class T>
void KeyframeController::SaveChannel (Stream& rkStream, int iQuantity, const float* afTime,
    const T* akKey)
{
    rkStream.Write(iQuantity);
    // Times that are out of order or not finite record an error on the stream but are still
    // written, which keeps the layout that LoadChannel reads.
    CheckKeyTimes(rkStream, iQuantity, afTime);
    rkStream.Write(iQuantity, afTime);
    rkStream.Write(iQuantity, akKey);
}

void KeyframeController::StreamSave (Stream& rkStream) const
{
    Controller::StreamSave(rkStream);
    rkStream.WriteBool(m_iSharedQuantity > 0);
    if (m_iSharedQuantity > 0)
    {
        rkStream.Write(m_iSharedQuantity);
        CheckKeyTimes(rkStream, m_iSharedQuantity, m_afSharedTime);
        rkStream.Write(m_iSharedQuantity, m_afSharedTime);
        rkStream.Write(m_iSharedQuantity, m_akTranslateKey);
        rkStream.Write(m_iSharedQuantity, m_akRotateKey);
        rkStream.Write(m_iSharedQuantity, m_afScaleKey);
        return;
    }
    SaveChannel(rkStream, m_iTranslateQuantity, m_afTranslateTime, m_akTranslateKey);
    SaveChannel(rkStream, m_iRotateQuantity, m_afRotateTime, m_akRotateKey);
    SaveChannel(rkStream, m_iScaleQuantity, m_afScaleTime, m_afScaleKey);
}

int KeyframeController::GetMemorySize () const
{
    int iKeys;
    if (m_iSharedQuantity > 0)
    {
        // Shared mode counts each time once, plus one Vector3, one Quaternion and one scale float
        // per key.
        iKeys = m_iSharedQuantity
            * (int)(2 * sizeof(float) + sizeof(Vector3) + sizeof(Quaternion));
    }
    else
    {
        iKeys = m_iTranslateQuantity * (int)(sizeof(float) + sizeof(Vector3))
            + m_iRotateQuantity * (int)(sizeof(float) + sizeof(Quaternion))
            + m_iScaleQuantity * (int)(2 * sizeof(float));
    }
    return Controller::GetMemorySize()
        + (int)(sizeof(KeyframeController) - sizeof(Controller)) + iKeys;
}

int KeyframeController::GetDiskSize () const
{
    // The shared flag, then one count (shared) or three, then the keys.
    if (m_iSharedQuantity > 0)
        return Controller::GetDiskSize() + 5 + 36 * m_iSharedQuantity;
    // These figures must match the bytes StreamSave writes. Example: 3 translate keys, 2 rotate
    // keys and no scale keys add 13 + 48 + 40 = 101 bytes to the base size.
    return Controller::GetDiskSize() + 13 + 16 * m_iTranslateQuantity
        + 20 * m_iRotateQuantity + 8 * m_iScaleQuantity;
}

namespace
{

// A list titled acTitle with one "i:" line per value.
template <class T, class F>
TextTree* PrintKeyList (const char* acTitle, int iQuantity, const T* akValue, F oFormat)
{
    // Entry 0 holds the title and entry 1 + i holds key i, so a list with a zero count shows only
    // its title.
    TextTree* pkList = new TextTree(1 + iQuantity, 0, 0, 0);
    pkList->SetText(0, DuplicateText(acTitle));
    for (int i = 0; i < iQuantity; i++)
        pkList->SetText(1 + i, oFormat((std::to_string(i) + ":").c_str(), akValue[i]));
    return pkList;
}

}

TextTree* KeyframeController::PrintTree () const
{
    if (m_iSharedQuantity > 0)
    {
        // Child 0 is the base controller's tree, followed by the shared times and then the three
        // key lists.
        TextTree* pkTree = new TextTree(2, 0, 5, 0);
        pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
        pkTree->SetText(1, FormatInt("quantity =", m_iSharedQuantity));
        pkTree->SetChild(0, Controller::PrintTree());
        pkTree->SetChild(1, PrintKeyList("times", m_iSharedQuantity, m_afSharedTime, FormatFloat));
        pkTree->SetChild(2, PrintKeyList("translate keys", m_iSharedQuantity, m_akTranslateKey,
            FormatVector));
        pkTree->SetChild(3, PrintKeyList("rotate keys", m_iSharedQuantity, m_akRotateKey,
            FormatQuaternion));
        pkTree->SetChild(4, PrintKeyList("scale keys", m_iSharedQuantity, m_afScaleKey,
            FormatFloat));
        return pkTree;
    }

    // Per-channel mode prints each channel's times followed by its keys.
    TextTree* pkTree = new TextTree(4, 0, 7, 0);
    pkTree->SetText(0, FormatTypeLine(ms_kTypeRecord, GetName()));
    pkTree->SetText(1, FormatInt("translate quantity =", m_iTranslateQuantity));
    pkTree->SetText(2, FormatInt("rotate quantity =", m_iRotateQuantity));
    pkTree->SetText(3, FormatInt("scale quantity =", m_iScaleQuantity));
    pkTree->SetChild(0, Controller::PrintTree());
    pkTree->SetChild(1, PrintKeyList("translate times", m_iTranslateQuantity, m_afTranslateTime,
        FormatFloat));
    pkTree->SetChild(2, PrintKeyList("translate keys", m_iTranslateQuantity, m_akTranslateKey,
        FormatVector));
    pkTree->SetChild(3, PrintKeyList("rotate times", m_iRotateQuantity, m_afRotateTime,
        FormatFloat));
    pkTree->SetChild(4, PrintKeyList("rotate keys", m_iRotateQuantity, m_akRotateKey,
        FormatQuaternion));
    pkTree->SetChild(5, PrintKeyList("scale times", m_iScaleQuantity, m_afScaleTime,
        FormatFloat));
    pkTree->SetChild(6, PrintKeyList("scale keys", m_iScaleQuantity, m_afScaleKey,
        FormatFloat));
    return pkTree;
}

}
