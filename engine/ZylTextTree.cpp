/*
 * Builds labelled text lines for printing objects and holds them in TextTree, a node that owns an
 * array of texts and an array of child trees. Each Format function allocates a new char array
 * through FormatText, which measures the output first and then writes it, so the caller owns the
 * result and frees it with delete[]. SetText and SetChild hand that ownership to the tree. Store
 * grows either array on demand, and the destructor frees every text and child still held.
 */
#include "ZylTextTree.h"
#include "ZylBoundingSphere.h"
#include "ZylColorRGB.h"
#include "ZylMatrix3.h"
#include "ZylQuaternion.h"
#include "ZylTypeRecord.h"
#include "ZylVector3.h"
#include <cfloat>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace Zyl
{

// A negative starting count gives an empty array, and a grow step below 1 acts as 1 when a slot
// past the end is set.
TextTree::TextTree (int iTextCount, int iTextGrow, int iChildCount, int iChildGrow)
    : m_kTexts((size_t)(iTextCount > 0 ? iTextCount : 0), nullptr),
      m_iTextGrow(iTextGrow),
      m_kChildren((size_t)(iChildCount > 0 ? iChildCount : 0), nullptr),
      m_iChildGrow(iChildGrow)
{
}

// Texts were made with new[] and children with new, so each is freed with the matching delete;
// null slots are skipped harmlessly.
TextTree::~TextTree ()
{
    for (char* acText : m_kTexts)
        delete[] acText;
    for (TextTree* pkChild : m_kChildren)
        delete pkChild;
}

// Puts pkItem in slot i and returns what was there, which the tree no longer frees, so the caller
// takes it over. Setting a slot past the end sizes the array to i plus the grow step: with 2 slots
// and a step of 0, setting slot 5 makes 6 slots, the new ones null.
template <class T>
T* TextTree::Store (std::vector<T*>& rkSlots, int iGrow, int i, T* pkItem)
{
    if (i >= (int)rkSlots.size())
    {
        int iSize = i + (iGrow > 1 ? iGrow : 1);
        rkSlots.resize((size_t)iSize, nullptr);
    }
    T* pkPrevious = rkSlots[i];
    rkSlots[i] = pkItem;
    return pkPrevious;
}

char* TextTree::SetText (int i, char* acText)
{
    return Store(m_kTexts, m_iTextGrow, i, acText);
}

TextTree* TextTree::SetChild (int i, TextTree* pkChild)
{
    return Store(m_kChildren, m_iChildGrow, i, pkChild);
}

// printf into a new text of exactly the needed size.
static char* FormatText (const char* acFormat, ...)
{
    va_list kArgs;
    va_start(kArgs, acFormat);
    va_list kCopy;
    va_copy(kCopy, kArgs);
    // A null buffer of size 0 only measures the output; the copy is needed because a va_list can't
    // be read twice.
    int iLength = std::vsnprintf(nullptr, 0, acFormat, kCopy);
    va_end(kCopy);
    // The extra byte holds the terminating null.
    char* acText = new char[(size_t)(iLength > 0 ? iLength : 0) + 1];
    std::vsnprintf(acText, (size_t)iLength + 1, acFormat, kArgs);
    va_end(kArgs);
    return acText;
}

// A formatter's value text, freed when the labelled line has been made.
typedef std::unique_ptr<char[]> ValueText;

// Values at or past the float range, infinities included, print as words; everything else, NaN
// too, goes through %f.
char* FloatToText (float fValue)
{
    if (fValue <= -FLT_MAX)
        return DuplicateText("-INFINITY");
    if (fValue >= FLT_MAX)
        return DuplicateText("INFINITY");
    return FormatText("%f", (double)fValue);
}

// Gives "Type <name>", or only the type name when acName is null; a type with no name prints as
// empty text.
char* FormatTypeLine (const TypeRecord& rkType, const char* acName)
{
    const char* acType = rkType.GetName() ? rkType.GetName() : "";
    return acName ? FormatText("%s <%s>", acType, acName) : FormatText("%s", acType);
}

char* DuplicateText (const char* acText)
{
    return FormatText("%s", acText ? acText : "");
}

char* FormatBool (const char* acLabel, bool bValue)
{
    return FormatText("%s %s", acLabel, bValue ? "true" : "false");
}

char* FormatInt (const char* acLabel, int iValue)
{
    return FormatText("%s %d", acLabel, iValue);
}

char* FormatUnsigned (const char* acLabel, unsigned int uiValue)
{
    return FormatText("%s %u", acLabel, uiValue);
}

// ValueText frees the value text once the whole line has been formatted from it.
char* FormatFloat (const char* acLabel, float fValue)
{
    ValueText kValue(FloatToText(fValue));
    return FormatText("%s %s", acLabel, kValue.get());
}

char* FormatPointer (const char* acLabel, const void* pvValue)
{
    return FormatText("%s %p", acLabel, pvValue);
}

char* FormatString (const char* acLabel, const char* acValue)
{
    return FormatText("%s %s", acLabel, acValue ? acValue : "");
}

char* FormatColor (const char* acLabel, const ColorRGB& rkValue)
{
    return FormatText("%s (r: %f, g: %f, b: %f)", acLabel, (double)rkValue.R(),
        (double)rkValue.G(), (double)rkValue.B());
}

// Each group cN lists the three entries whose second index is N, so the matrix prints column by
// column.
char* FormatMatrix (const char* acLabel, const Matrix3& rkM)
{
    return FormatText("%s [c0:(%.3f,%.3f,%.3f),c1:(%.3f,%.3f,%.3f),c2:(%.3f,%.3f,%.3f)]",
        acLabel,
        (double)rkM(0, 0), (double)rkM(1, 0), (double)rkM(2, 0),
        (double)rkM(0, 1), (double)rkM(1, 1), (double)rkM(2, 1),
        (double)rkM(0, 2), (double)rkM(1, 2), (double)rkM(2, 2));
}

char* FormatQuaternion (const char* acLabel, const Quaternion& rkQ)
{
    return FormatText("%s (w: %.3f, x: %.3f, y: %.3f, z: %.3f)", acLabel,
        (double)rkQ.W(), (double)rkQ.X(), (double)rkQ.Y(), (double)rkQ.Z());
}

char* FormatVector (const char* acLabel, const Vector3& rkV)
{
    ValueText kX(FloatToText(rkV.X())), kY(FloatToText(rkV.Y())), kZ(FloatToText(rkV.Z()));
    return FormatText("%s (x: %s, y: %s, z: %s)", acLabel, kX.get(), kY.get(), kZ.get());
}

char* FormatSphere (const char* acLabel, const BoundingSphere& rkSphere)
{
    const Vector3& rkC = rkSphere.Center();
    ValueText kX(FloatToText(rkC.X())), kY(FloatToText(rkC.Y())), kZ(FloatToText(rkC.Z()));
    ValueText kR(FloatToText(rkSphere.Radius()));
    return FormatText("%s (x: %s, y: %s, z: %s, r: %s)", acLabel, kX.get(), kY.get(),
        kZ.get(), kR.get());
}

}
