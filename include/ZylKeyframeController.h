#ifndef ZYLKEYFRAMECONTROLLER_H
#define ZYLKEYFRAMECONTROLLER_H

#include "ZylController.h"
#include "ZylMatrix3.h"
#include "ZylQuaternion.h"
#include "ZylVector3.h"

namespace Zyl
{

// Animates the local transform of the Spatial it controls from key
// channels: translation keys interpolated linearly, rotation keys by
// spherical interpolation of quaternions, uniform-scale keys linearly. Each
// channel has its own key times, or all three share one time array. The
// world transform then follows from the parent in the ordinary pass.
class KeyframeController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    KeyframeController ();
    virtual ~KeyframeController ();

    // Always false: the world transform follows from the parent.
    virtual bool Update (float fAppTime) override;

    // Each setter takes ownership of its arrays, of iQuantity entries with
    // ascending times, and frees the ones it replaces. Setting one channel
    // while the times are shared, or the shared keys at any time, drops
    // every channel's keys first.
    void SetTranslateKeys (int iQuantity, float* afTime, Vector3* akKey);
    void SetRotateKeys (int iQuantity, float* afTime, Quaternion* akKey);
    void SetScaleKeys (int iQuantity, float* afTime, float* afKey);
    void SetSharedKeys (int iQuantity, float* afTime, Vector3* akTranslate,
        Quaternion* akRotate, float* afScale);

    int TranslateQuantity () const { return m_iTranslateQuantity; }
    const float* TranslateTimes () const { return m_afTranslateTime; }
    const Vector3* TranslateKeys () const { return m_akTranslateKey; }
    int RotateQuantity () const { return m_iRotateQuantity; }
    const float* RotateTimes () const { return m_afRotateTime; }
    const Quaternion* RotateKeys () const { return m_akRotateKey; }
    int ScaleQuantity () const { return m_iScaleQuantity; }
    const float* ScaleTimes () const { return m_afScaleTime; }
    const float* ScaleKeys () const { return m_afScaleKey; }
    int SharedQuantity () const { return m_iSharedQuantity; }
    const float* SharedTimes () const { return m_afSharedTime; }

    // The keys around time t among n ascending times, searched from where
    // the previous search of the channel ended (riLast, in and out): the
    // normalised time rfU between keys riI0 and riI1; before the first key
    // and after the last both indices name that key and rfU is 0.
    static void FindKeyInterval (float fTime, int iQuantity, const float* afTime,
        int& riLast, float& rfU, int& riI0, int& riI1);

    Vector3 InterpolateTranslation (float fU, int iI0, int iI1) const;
    Matrix3 InterpolateRotation (float fU, int iI0, int iI1) const;
    float InterpolateScale (float fU, int iI0, int iI1) const;

    // A record error unless the n times are finite and ascending (equal
    // neighbours allowed), as the key search needs them.
    static void CheckKeyTimes (Stream& rkStream, int iQuantity, const float* afTime);

protected:
    // What makes the record refused on load: an object that is not a
    // Spatial (null when none).
    virtual const char* GetObjectFault () const override;
    // Sets the shared count and every channel's count to n.
    void SetSharedQuantity (int iQuantity);
    // Frees every array and empties every channel.
    void RemoveAllKeys ();
    // Ends shared times (dropping every key) before one channel is set.
    void LeaveSharedTimes ();

    // One channel's setter over that channel's members.
    template <class T>
    void SetChannel (int iQuantity, float* afTime, T* akKey, int& riQuantity, float*& rafTime,
        T*& rakKey, int& riLast);

    // One channel of the record: a count, then the times and the keys.
    template <class T>
    static void LoadChannel (Stream& rkStream, int& riQuantity, float*& rafTime, T*& rakKey);
    template <class T>
    static void SaveChannel (Stream& rkStream, int iQuantity, const float* afTime,
        const T* akKey);

    int m_iTranslateQuantity;
    float* m_afTranslateTime;
    Vector3* m_akTranslateKey;
    int m_iTranslateLast;
    int m_iRotateQuantity;
    float* m_afRotateTime;
    Quaternion* m_akRotateKey;
    int m_iRotateLast;
    int m_iScaleQuantity;
    float* m_afScaleTime;
    float* m_afScaleKey;
    int m_iScaleLast;
    int m_iSharedQuantity;
    float* m_afSharedTime;
    int m_iSharedLast;
};

}

#endif
