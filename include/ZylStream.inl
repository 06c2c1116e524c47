#include <cstring>

namespace Zyl
{

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
    "stream records are copied byte for byte as little-endian values");

template <class T>
void Stream::Read (T& rkValue)
{
    Read(1, &rkValue);
}

template <class T>
void Stream::Write (const T& rkValue)
{
    Write(1, &rkValue);
}

template <class T>
void Stream::Read (int iCount, T* akValue)
{
    static_assert(std::is_trivially_copyable<T>::value && !std::is_same<T, bool>::value,
        "only plain values are copied; bools go through ReadBool");
    long long lBytes = (long long)iCount * (long long)sizeof(T);
    if (!HasError() && (iCount < 0 || lBytes > BytesLeft()))
        SetError("read past the end of the stream");
    if (HasError())
    {
        if (iCount > 0)
            std::memset(static_cast<void*>(akValue), 0, (size_t)lBytes);
        return;
    }
    if (lBytes > 0)
        CopyOut(akValue, (int)lBytes);
}

template <class T>
void Stream::Write (int iCount, const T* akValue)
{
    static_assert(std::is_trivially_copyable<T>::value && !std::is_same<T, bool>::value,
        "only plain values are copied; bools go through WriteBool");
    long long lBytes = (long long)iCount * (long long)sizeof(T);
    if (!HasError() && (iCount < 0 || lBytes > BytesLeft()))
        SetError("write past the end of the stream");
    if (!HasError() && lBytes > 0)
        CopyIn(akValue, (int)lBytes);
}

template <class E>
void Stream::ReadEnum (E& reValue, int iMin, int iMax)
{
    int iValue = iMin;
    Read(iValue);
    reValue = (E)(CheckInTable(iValue, iMin, iMax) ? iValue : iMin);
}

template <class E>
void Stream::WriteEnum (E eValue, int iMin, int iMax)
{
    CheckInTable((int)eValue, iMin, iMax);
    Write((int)eValue);
}

template <class T>
T* Stream::ReadNewArray (int iCount)
{
    if (HasError() || iCount <= 0 || (long long)iCount * (long long)sizeof(T) > BytesLeft())
    {
        if (iCount != 0)
            SetError("array larger than the rest of the stream");
        return nullptr;
    }
    T* akArray = new T[iCount];
    Read(iCount, akArray);
    return akArray;
}

inline bool Stream::CountPlace (int iRecord, long long lWork, long long& rlCounted)
{
    // Inline: a region's every doorway comes through here.
    if (m_kPlaces.empty())
        MakePlaces();
    if (m_kPlaces[(size_t)iRecord]++ == 0)
        return true;
    rlCounted += lWork;
    return false;
}

template <class T>
T* Stream::ResolveLink (LinkRecord* pkLink)
{
    int iRecord = -1;
    return static_cast<T*>(ResolveRecord(pkLink, T::ms_kTypeRecord, iRecord));
}

template <class T>
T* Stream::ResolveOwnChild (LinkRecord* pkLink)
{
    int iRecord = -1;
    T* pkObject = static_cast<T*>(ResolveRecord(pkLink, T::ms_kTypeRecord, iRecord));
    if (!pkObject)
        return nullptr;
    CheckOwnChild(IndexOf(pkLink), iRecord);
    return HasError() ? nullptr : pkObject;
}

}
