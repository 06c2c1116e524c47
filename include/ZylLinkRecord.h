#ifndef ZYLLINKRECORD_H
#define ZYLLINKRECORD_H

#include <vector>

namespace Zyl
{

class Object;

// Carries the link IDs an object read in its load step to its link step,
// where they are handed out again in the same order. The IDs themselves are
// kept in an array of the stream, one record's after another's (records
// load one at a time), so a record costs no memory of its own for them. A
// save's records, which name no object, keep the IDs written, but for
// empty ones, for the checks of the links.
class LinkRecord
{
public:
    LinkRecord (Object* pkObject, std::vector<int>& rkIDs)
        :
        m_pkObject(pkObject),
        m_pkIDs(&rkIDs),
        m_uiFirst((unsigned int)rkIDs.size()),
        m_uiEnd(m_uiFirst),
        m_uiCursor(m_uiFirst),
        m_uiPortalLink(NO_PORTAL_LINK),
        m_uiWeakFirst(m_uiFirst),
        m_uiWeakEnd(m_uiFirst)
    {
    }

    void SetObject (Object* pkObject) { m_pkObject = pkObject; }
    Object* GetObject () const { return m_pkObject; }

    // Only the record being loaded (or saved) adds IDs: its own are the
    // last ones in the array.
    void AddID (int iLinkID)
    {
        m_pkIDs->push_back(iLinkID);
        m_uiEnd = (unsigned int)m_pkIDs->size();
    }

    // The last ID added is a portal's link to its region, one a record, or
    // a weak link; a record's weak links come one after another.
    void MarkPortalLink () { m_uiPortalLink = m_uiEnd - 1; }
    void MarkWeakLink ()
    {
        if (m_uiWeakFirst == m_uiWeakEnd)
            m_uiWeakFirst = m_uiEnd - 1;
        m_uiWeakEnd = m_uiEnd;
    }

    // The ID at the cursor, then the cursor advances; 0 past the end.
    int NextID ()
    {
        return m_uiCursor < m_uiEnd ? (*m_pkIDs)[m_uiCursor++] : 0;
    }

    // The IDs the record read, in order.
    const int* BeginIDs () const { return m_pkIDs->data() + m_uiFirst; }
    const int* EndIDs () const { return m_pkIDs->data() + m_uiEnd; }
    // Among them the ID of a portal's link to its region, or null.
    const int* PortalLinkID () const
    {
        return m_uiPortalLink == NO_PORTAL_LINK ? nullptr : m_pkIDs->data() + m_uiPortalLink;
    }
    // Whether the ID among them is one of the record's weak links
    // (Stream::ReadWeakLink), which come one after another.
    bool IsWeakLinkID (const int* piID) const
    {
        return piID >= m_pkIDs->data() + m_uiWeakFirst && piID < m_pkIDs->data() + m_uiWeakEnd;
    }

private:
    friend class Stream;

    static constexpr unsigned int NO_PORTAL_LINK = ~0u;

    Object* m_pkObject;
    std::vector<int>* m_pkIDs;
    unsigned int m_uiFirst;
    unsigned int m_uiEnd;
    unsigned int m_uiCursor;
    unsigned int m_uiPortalLink;
    unsigned int m_uiWeakFirst;
    unsigned int m_uiWeakEnd;
};

}

#endif
