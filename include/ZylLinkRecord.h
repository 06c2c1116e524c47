#ifndef ZYLLINKRECORD_H
#define ZYLLINKRECORD_H

#include <vector>

namespace Zyl
{

class Object;

// Carries the link IDs an object read in its load step to its link step,
// where they are handed out again in the same order.
class LinkRecord
{
public:
    explicit LinkRecord (Object* pkObject = nullptr)
        : m_pkObject(pkObject), m_iCursor(0)
    {
    }

    void SetObject (Object* pkObject) { m_pkObject = pkObject; }
    Object* GetObject () const { return m_pkObject; }

    void AddID (int iLinkID) { m_kLinkIDs.push_back(iLinkID); }

    // The ID at the cursor, then the cursor advances; 0 past the end.
    int NextID ()
    {
        if (m_iCursor >= (int)m_kLinkIDs.size())
            return 0;
        return m_kLinkIDs[m_iCursor++];
    }

private:
    Object* m_pkObject;
    int m_iCursor;
    std::vector<int> m_kLinkIDs;
};

}

#endif
