#ifndef ZYLTEXTTREE_H
#define ZYLTEXTTREE_H

#include <vector>

namespace Zyl
{

class BoundingSphere;
class ColorRGB;
class Matrix3;
class Quaternion;
class TypeRecord;
class Vector3;

// The labelled debug description an engine object gives of itself: lines of
// text and child trees, one node per class level and per contained object.
// The tree owns its texts and children.
class TextTree
{
public:
    TextTree (int iTextCount, int iTextGrow, int iChildCount, int iChildGrow);
    ~TextTree ();

    TextTree (const TextTree&) = delete;
    TextTree& operator= (const TextTree&) = delete;

    // Store an owned text (tree) in slot i and hand back what the slot held;
    // an index past the end grows the array.
    char* SetText (int i, char* acText);
    TextTree* SetChild (int i, TextTree* pkChild);

    int GetTextCount () const { return (int)m_kTexts.size(); }
    const char* GetText (int i) const { return m_kTexts[i]; }
    int GetChildCount () const { return (int)m_kChildren.size(); }
    TextTree* GetChild (int i) const { return m_kChildren[i]; }

private:
    template <class T>
    static T* Store (std::vector<T*>& rkSlots, int iGrow, int i, T* pkItem);

    std::vector<char*> m_kTexts;
    int m_iTextGrow;
    std::vector<TextTree*> m_kChildren;
    int m_iChildGrow;
};

// The shared formatters: each returns a new text owned by the caller; with
// a label the result is the label, a blank and the value.
char* FormatTypeLine (const TypeRecord& rkType, const char* acName);
char* DuplicateText (const char* acText);
char* FormatBool (const char* acLabel, bool bValue);
char* FormatInt (const char* acLabel, int iValue);
char* FormatUnsigned (const char* acLabel, unsigned int uiValue);
char* FormatFloat (const char* acLabel, float fValue);
char* FormatPointer (const char* acLabel, const void* pvValue);
char* FormatString (const char* acLabel, const char* acValue);
char* FormatColor (const char* acLabel, const ColorRGB& rkValue);
char* FormatMatrix (const char* acLabel, const Matrix3& rkValue);
char* FormatQuaternion (const char* acLabel, const Quaternion& rkValue);
char* FormatVector (const char* acLabel, const Vector3& rkValue);
char* FormatSphere (const char* acLabel, const BoundingSphere& rkValue);

// "%f" of the value, or "INFINITY" / "-INFINITY" at the largest float, which
// the engine uses to mark a value as unset.
char* FloatToText (float fValue);

}

#endif
