#ifndef ZYLSTREAM_H
#define ZYLSTREAM_H

#include "ZylFactoryMap.h"
#include "ZylFormatVersion.h"
#include "ZylLinkIDTable.h"
#include "ZylLinkRecord.h"
#include "ZylObject.h"
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Zyl
{

class Node;
class Portal;
class Spatial;
class TriMesh;

// The byte buffer in which engine objects write and read their stream
// records, with the link map that turns references into IDs and back.
//
// Streams are outside input: every transfer is checked. A read past the end,
// an impossible count, an enumeration outside its table, a bad link ID or a
// link to an object of the wrong class sets a sticky error; later transfers
// then do nothing (reads give zeros), and a load that failed returns no
// object and leaves nothing alive.
//
// A buffer holds the header text (with its terminating zero), the count and
// link IDs of the top-level objects, the count of records, then the records,
// which end the buffer.
//
// A save refuses what a load would refuse, by the load's own checks: a
// class's StreamSave checks its values as its load step does, and names the
// links it writes as its link step resolves them (children, links held by
// effect nodes, controllers' links, portals' and weak links) with the same
// faults. The checks of a record's link step run as the record is written,
// as they run in record order at a load; once every record is written the
// stream reports the first fault of the records' values, or else the first
// of their links, or else checks the links as a load of those bytes would
// once every record is linked, in the same order, with the same message. A
// save refused by these checks has written every record all the same.
class Stream
{
public:
    static constexpr FormatVersion CURRENT = FormatVersion(1, 8);
    static constexpr FormatVersion OLDEST = FormatVersion(1, 0);
    static constexpr const char* HEADER = "Torva3D Version 1.08";
    static constexpr int HEADER_SIZE = 21;
    static constexpr const char* TOP_LEVEL = "Top Level";
    // The longest run of links a stream may build, counting every object on
    // it and every object of a ring of links on it (an object and its
    // controllers, say). The passes that follow
    // links (the searches, print trees, release, the update and draw passes)
    // recurse along them, so a stream must not choose how long they get;
    // four times the deepest tree leaves room for a tree as deep as that with
    // controllers, states and effect links on it, and keeps every pass well
    // inside a megabyte of stack. A portal's link to its region is followed
    // by the draw alone (registration runs in a loop), and by the draw at
    // most ConvexRegion::MAX_DRAW_DEPTH times one inside the other: a run
    // through portals counts only as far as the draw can follow it, so that
    // rooms leading to one another in any number load. Weak links (an
    // inverse kinematics joint's object, a goal's target and effector, a
    // skin's bones) are followed by registration alone, so no run goes
    // through them.
    static constexpr int MAX_LINK_RUN = 4000;
    // The most steps that one update of everything a stream holds may take
    // on account of values that no bytes of the controllers' records pay
    // for (Controller::GetUpdateSteps: an inverse kinematics controller's
    // iterations, the vertices and triangles of a geometry that skin
    // controllers share): a frame's worth of work many times over, so that
    // no scene meant to be updated reaches it, and yet an update that a
    // hostile stream asks for ends within a second or two. Only a spatial
    // runs controllers, its own and those of its render states (once for
    // each spatial that holds the state), and no controller that a stream
    // loads controls a render state: an update runs each at most once. The
    // rest of a controller's work its record pays for (a morph controller's
    // targets, a particle or point controller's arrays, a keyframe
    // controller's keys). An update also moves the vertices of each doorway
    // once for every link from a region to it: the links after a doorway's
    // first count its vertices (ResolveDoorway).
    static constexpr long long MAX_UPDATE_STEPS = 1 << 22;
    // The most vertices and triangles of meshes drawn, picked and printed
    // again on account of links that no bytes of the meshes pay for: a
    // mesh's places are its links from Bezier meshes, screen polygons,
    // mirrors and shadows (ResolveHeldMesh) and its place as a child, and
    // each place after its first counts the mesh's vertices and triangles,
    // which the passes work on all of at every place. Far above what any
    // scene meant to be drawn holds again, and yet the picks and draws that
    // a hostile stream asks for end within a second or two.
    static constexpr long long MAX_SHARED_MESH_ELEMENTS = 1 << 20;
    // The most bytes of records that the passes over a stream's roots (the
    // top-level objects not inside another one's tree) work on again: a
    // program passes over each root, and each print and search shows whole
    // what its root reaches, so an object that several roots reach through
    // links other than children (a light, camera, render state, texture or
    // image, a held mesh, and the lights, images, controllers and joints
    // they carry) is printed and searched once for each. Each root after
    // the first that may reach a record counts the bytes of the record
    // that its print shows (an image's but its pixels), where the links
    // from one root's tree count as one root; a doorway or a held mesh
    // counts only for the roots beyond its places, whose work the bounds
    // above count. Together they may count MAX_SHARED_ROOT_BYTES and
    // SHARED_ROOT_BYTES_PER_BYTE for each byte of the stream, as each root
    // has its own record: far above what any scene shares between its
    // roots, and yet the prints a hostile stream asks for end within a
    // second or two.
    static constexpr long long MAX_SHARED_ROOT_BYTES = 1 << 24;
    static constexpr long long SHARED_ROOT_BYTES_PER_BYTE = 4;

    Stream ();
    ~Stream ();

    Stream (const Stream&) = delete;
    Stream& operator= (const Stream&) = delete;

    // Writes the objects and everything they reference into the buffer.
    bool Save (const std::vector<Object*>& rkTopLevel);
    // Rebuilds the objects of a buffer; the top-level ones are kept.
    bool Load (const char* acBuffer, int iSize);
    // Saves with a version other than the current one in the header, for
    // streams whose records follow an older layout.
    void SetHeaderVersion (const FormatVersion& rkVersion) { m_kVersion = rkVersion; }

    int GetObjectCount () const { return (int)m_kTopLevel.size(); }
    Object* GetObjectAt (int i) const { return m_kTopLevel[i]; }
    void RemoveAll ();

    // Buffer access.
    int& BufferNext () { return m_iBufferNext; }
    int BufferSize () const { return m_iBufferSize; }
    const char* GetBuffer () const { return m_acBuffer.get(); }
    int BytesLeft () const { return m_iBufferSize - m_iBufferNext; }
    FormatVersion& GetVersion () { return m_kVersion; }

    // Sticky error: the first message is kept.
    bool HasError () const { return !m_kError.empty(); }
    const std::string& GetError () const { return m_kError; }
    void SetError (const char* acMessage);

    // Whether the save under way writes its first file into the folder:
    // true once for each folder a save names, so that what must be done
    // once in each folder the save writes into (an image save's clearing of
    // what killed saves left there) is not done for every file.
    bool IsFirstFileIn (const std::string& rkFolder);

    // Values: numbers, enumerations and the packed float value types, copied
    // byte for byte.
    template <class T> void Read (T& rkValue);
    template <class T> void Write (const T& rkValue);
    template <class T> void Read (int iCount, T* akValue);
    template <class T> void Write (int iCount, const T* akValue);

    void ReadBool (bool& rbValue);
    void WriteBool (bool bValue);
    void ReadString (char*& racText);
    void WriteString (const char* acText);
    static int GetStringDiskSize (const char* acText);

    // Reads a count of elements of the given size; a negative count or one
    // whose elements could not fit in what is left of the buffer is an error
    // and gives 0.
    void ReadCount (int& riCount, int iElementSize);
    // An enumeration stored as an int; outside [iMin, iMax] is an error of
    // the record (SetRecordError).
    template <class E> void ReadEnum (E& reValue, int iMin, int iMax);
    template <class E> void WriteEnum (E eValue, int iMin, int iMax);
    // A new array of the given count read from the stream, or null on error
    // (the count must have come through ReadCount).
    template <class T> T* ReadNewArray (int iCount);
    // Counts memory that a record's load keeps beyond what the stream
    // stores for it (an old morph record's weights for targets it stores
    // none for): false once the records' together would pass the stream's
    // size.
    bool CountUnstoredBytes (long long lBytes);

    // References between objects. A save writes each link as the load
    // reads it, through the function of the same kind.
    void ReadLink (LinkRecord* pkLink);
    void WriteLink (const Object* pkObject);
    // A portal's link to the region beyond it, which the run check takes
    // apart from the others (see MAX_LINK_RUN); one a record.
    void ReadPortalLink (LinkRecord* pkLink);
    void WritePortalLink (const Object* pkRegion);
    // A weak link (see WeakLinks), which the run check passes (see
    // MAX_LINK_RUN); a record's weak links come one after another.
    void ReadWeakLink (LinkRecord* pkLink);
    void WriteWeakLink (const Object* pkObject);
    // That many link IDs in one read (the count must have come through
    // ReadCount).
    void ReadLinks (int iCount, LinkRecord* pkLink);
    // The object of the record's next link ID as a T: null for ID 0 or an
    // ID no object was read under; an object that is not a T is an error.
    template <class T> T* ResolveLink (LinkRecord* pkLink);
    // The same for a link to one of the record's own children, which its
    // Node part has linked: an object that is not one is an error.
    template <class T> T* ResolveOwnChild (LinkRecord* pkLink);
    void WriteOwnChildLink (const Object* pkChild);
    // The same for a region's link to a doorway, whose vertices an update
    // moves at every such link (see MAX_UPDATE_STEPS).
    Portal* ResolveDoorway (LinkRecord* pkLink);
    void WriteDoorwayLink (const Portal* pkDoorway);
    // The same for a link to a mesh that the linking object draws, picks or
    // prints as its own (see MAX_SHARED_MESH_ELEMENTS). With a fault given,
    // the mesh must come out of the load without a parent: the record that
    // gives it one may be linked later, so the stream checks once every
    // record is linked; one with a parent then fails the load with that
    // message.
    TriMesh* ResolveHeldMesh (LinkRecord* pkLink, const char* acParentlessFault = nullptr);
    void WriteHeldMeshLink (const TriMesh* pkMesh, const char* acParentlessFault = nullptr);
    // A fault of a record's own values, which its load step refuses: a load
    // fails at once; a save once every record is written, before any fault
    // of the links, as the load of its bytes would.
    void SetRecordError (const char* acFault);
    // A fault of a record's links, which its link step refuses: a load
    // fails at once, a save once every record is written, where the load
    // of its bytes would.
    void SetLinkError (const char* acFault);

    // Load map: link ID -> record of the object read under it.
    bool InsertInMap (int iLinkID, LinkRecord* pkLink);
    Object* GetFromMap (int iLinkID) const;
    // The object a factory has just built: held for the load, given a link
    // record and loaded.
    Object* LoadObject (Object* pkObject);
    // The counted links among controllers (an object's first controller, a
    // controller's next) of the object being linked (or saved). The stream
    // makes them only after every record is linked and the chains they
    // form are known to be short and free of cycles, so that no walk of a
    // list, and no release of the objects of a failed load, can run away
    // on them. Every controller's link step defers its next (null for
    // none).
    void DeferFirstController (const Object* pkObject, Controller* pkFirst);
    void DeferNextController (const Controller* pkController, Controller* pkNext);
    // The links of the record of the effect node being linked (or saved),
    // its child first (any may be null). The stream hands them to the node
    // (Node::TakeHeldLinks) only after every record is linked and the runs
    // of objects that children and such links form are known to be short
    // and free of cycles.
    void DeferHeldLinks (const Node* pkHolder, const std::vector<Object*>& rkLinks);

    // Save registration: false when the object is already registered.
    bool RegisterObject (const Object* pkObject);
    // A link of the object whose StreamRegister runs: the linked object (none
    // for null) and what it links to are registered in the order that a
    // call of its StreamRegister in place would give, each link's objects
    // before the next link's. The stream makes those calls in a loop, after
    // the object has named all its links, so that registration takes no
    // more stack for a long run of links than for a short one.
    void RegisterLink (const Object* pkLinked);
    int GetLinkID (const Object* pkObject) const;
    const std::vector<const Object*>& GetOrdered () const { return m_kOrdered; }

private:
    // Whether the value is in [iMin, iMax]; a record error if not.
    bool CheckInTable (int iValue, int iMin, int iMax);
    // Whether the factory loads records of its class; a record error if
    // not (none, or one of an abstract class).
    bool CheckLoadable (Factory oFactory);
    // Copy bytes whose bounds were checked out of or into the buffer.
    void CopyOut (void* pvDestination, int iBytes);
    void CopyIn (const void* pvSource, int iBytes);
    void Allocate (int iSize);
    void ClearMaps ();
    // What the checks of a load's or a save's links keep.
    void ClearChecks ();
    void WriteHeader ();
    bool ReadHeader ();
    void ReadRecords ();
    // The type name that starts a record, within the buffer.
    std::string_view ReadTypeName ();
    void LinkRecords ();
    // Trees of that many records, none a child yet.
    void PrepareTrees (size_t uiRecords);
    // Every registered object's record, each a record of the checks too,
    // with the links it names.
    void WriteRecords ();
    // The checks once every record's links are known, in the order a load
    // makes them, with the link IDs of the top-level list; a load makes the
    // links deferred only once they pass.
    struct Components;
    void CheckLinks (const std::vector<int>& rkTopIDs);
    void CheckParentless ();
    // The deferred controllers' links of the object of a record.
    struct ControllerLinks
    {
        Controller* pkFirst = nullptr;
        Controller* pkNext = nullptr;
        int iRecord = -1;
    };
    ControllerLinks GetDeferredLinks (const Object* pkObject) const;
    void LinkControllers ();
    // No cycle and no run of controllers longer than a stream may build.
    void CheckControllerChains ();
    // Depth first from each root in turn over the links that oLinksOf
    // (const Object*, std::vector<const Object*>&) appends, in a loop, so
    // that a long run cannot overflow the stack. rkRun receives the longest
    // run from each object reached, an object adding oLength (const
    // Object*) to the runs through it; a cycle, or a run longer than iBound,
    // is an error.
    template <class LinksOf, class Length>
    void CheckRuns (const std::vector<const Object*>& rkRoots, LinksOf oLinksOf,
        Length oLength, int iBound, const char* acTooLong, const char* acCycle,
        std::unordered_map<const Object*, int>& rkRun);
    // Every listed controller controls the object whose list holds it, and
    // every controller of an object is in that object's list.
    void CheckControllerLists ();
    // The controllers' updates and the doorways' vertices moved again take
    // MAX_UPDATE_STEPS steps at most.
    void CheckUpdateSteps ();
    // The meshes' places after their first hold MAX_SHARED_MESH_ELEMENTS
    // vertices and triangles at most.
    void CheckSharedMeshes ();
    // Counts a link to the record's object, through which the passes work
    // on lWork of it: every link after its first adds lWork to rlCounted.
    // True for the object's first. The counts are made at the first such
    // link: most streams have none.
    bool CountPlace (int iRecord, long long lWork, long long& rlCounted);
    void MakePlaces ();
    void CountHeldMesh (int iRecord, const TriMesh& rkMesh, const char* acParentlessFault);
    // Counts steps that an update takes (see MAX_UPDATE_STEPS): false once
    // those counted together pass the bound.
    bool CountUpdateSteps (long long lSteps);
    void LinkHeldObjects ();
    // No cycle and no run through children and effect nodes' links longer
    // than a scene a stream may build is deep.
    void CheckHeldChains ();
    // No run of links longer than MAX_LINK_RUN, as the passes can follow
    // it. rkParts receives the components of every link but portals' links
    // to their regions, unless every link leads from a parent to its child.
    void CheckLinkRuns (Components& rkParts);
    // The record whose object a pass follows the record's link to, or -1 for
    // none: an empty link, a weak one, or one to an ID no object was read
    // under.
    int FollowedRecord (const LinkRecord& rkRecord, const int* piID) const;
    // Whether every link a pass follows leads from a parent to its child.
    bool OnlyChildLinks () const;
    // A record in the walks of that check: its place in the walk, the
    // earliest place it reaches, the longest run of what it links to in
    // other components, and its run and component once its component has
    // ended.
    struct RunEntry
    {
        static constexpr int OPEN = -1;
        int m_iPlace = 0;
        int m_iLow = 0;
        int m_iBelow = 0;
        int m_iRun = OPEN;
        int m_iComponent = 0;
    };
    // The components of records that reach each other through links, each
    // counted with all its records: a component's run is its number of
    // records and the longest run of the components it links to. They are
    // numbered in the order they end, each after those it reaches. Once
    // listed, m_kEnded lists the records component by component, m_kEnds
    // where each component ends in that list.
    struct Components
    {
        std::vector<RunEntry> m_kEntries;
        // The number of components and the longest run of any.
        int m_iCount = 0;
        int m_iLongest = 0;
        std::vector<int> m_kEnded;
        std::vector<int> m_kEnds;

        void List ();
        int Size (size_t c) const { return m_kEnds[c] - (c > 0 ? m_kEnds[c - 1] : 0); }
        // A record of component c.
        size_t RecordOf (size_t c) const { return (size_t)m_kEnded[(size_t)m_kEnds[c] - 1]; }
    };
    // The components through every link, or every link but portals' links
    // to their regions, found depth first in a loop; with pkPassed, but for
    // each record's link to the record pkPassed gives for it (-1 for none).
    // With bRefuse it stops at the first run longer than MAX_LINK_RUN, with
    // the error set, and gives false.
    bool FindRuns (bool bPortalLinks, bool bRefuse, Components& rkComponents,
        const std::vector<int>* pkPassed = nullptr);
    // Ends the component of records that iFirst opened, the last ones in
    // rkOpen, giving each its run and component; false for a run that is
    // too long when bRefuse, with the error set.
    bool CloseComponent (int iFirst, bool bRefuse, std::vector<int>& rkOpen,
        Components& rkComponents);
    // The longest way the draw can go: from any component of the links but
    // portals' (rkParts), through at most ConvexRegion::MAX_DRAW_DEPTH
    // portals' links, and within any component of every link (rkRings) no
    // further than through all its records (no longer than MAX_LINK_RUN + 1).
    int WalkThroughPortals (const Components& rkRings, const Components& rkParts) const;
    // The work of the passes over the roots of the top-level list (link
    // IDs) on records that other roots reach too is within the bound of
    // MAX_SHARED_ROOT_BYTES; rkLinks are the components of CheckLinkRuns.
    void CheckSharedRoots (const std::vector<int>& rkTopIDs, Components& rkLinks);
    // The work of the passes (SEARCHES, PRINTS or both) that go through
    // the links of the components on what other roots reach too, up to the
    // first count above lBound. rkListed holds LISTED for the records of
    // the top-level list, and receives BELOW_LISTED for those below one;
    // there are at most lListed roots.
    static constexpr char LISTED = 1, BELOW_LISTED = 2;
    static constexpr int SEARCHES = 1, PRINTS = 2;
    long long CountReachedAgain (Components& rkComponents, std::vector<char>& rkListed,
        long long lListed, int iPasses, long long lBound);
    // The work of those passes on a record again, for as many roots as may
    // reach it.
    long long GetWorkAgain (size_t uiRecord, long long lRoots, int iPasses) const;
    // For each record of a controller, the record of the object it
    // controls, or -1.
    std::vector<int> FindControlledRecords () const;
    // The bytes of the object's record that its print shows.
    static long long GetPrintedSize (const Object* pkObject);
    // The object of a record, a save's too.
    const Object* GetRecordObject (size_t uiRecord) const;

    // A node's link step takes each child through the stream's trees, and
    // its save names them.
    friend class Node;

    // The record's next link as the node's new child, counted into the
    // trees that the children linked so far form (AdoptChild). Null for no
    // child or, with the error set, for one refused.
    Spatial* ResolveChild (LinkRecord* pkLink);
    void WriteChildLink (const Spatial* pkChild);
    // The child's tree hangs below the parent's record: false, with a link
    // error (SetLinkError), for a child that already has a parent or is the
    // parent's own ancestor, or a tree that would be nested deeper than a
    // stream may build.
    bool AdoptChild (int iParent, int iChild);
    // The link error for a record's link to an object that is not its
    // child.
    void CheckOwnChild (int iRecord, int iLinked);

    // The index of the record read under the link ID, or -1.
    int FindRecord (int iLinkID) const;
    int IndexOf (const LinkRecord* pkLink) const { return (int)(pkLink - m_kRecords.data()); }
    // The object of the record's next link ID, checked to be of the type
    // when there is one; riRecord receives its record's index (or -1).
    Object* ResolveRecord (LinkRecord* pkLink, const TypeRecord& rkType, int& riRecord);
    // Writes the link ID of a registered object (0 for null).
    int WriteLinkID (const Object* pkObject);
    // Writes the link, whose ID the record being saved keeps for the checks
    // (the last of its IDs then); the linked record, or -1 for none or
    // while no save writes records.
    int WriteKeptLink (const Object* pkObject);

    // The trees that the children linked so far form, one entry per record,
    // kept as sets joined by size, with the paths to a set's representative
    // shortened as they are walked, so that finding an element's tree and
    // depth takes near constant time however the trees were linked. An entry
    // stores its depth less that of the entry above it; a representative,
    // which has none above, stores its own depth in the tree, and the number
    // of elements and the height of the tree. An entry names the one above
    // by its record (-1 for none) rather than by address: a save fills one
    // entry per record in memory it has not touched before, so each byte
    // less is one less to fault in.
    struct TreeEntry
    {
        int m_iUp = -1;
        int m_iDepth = 1;
        int m_iSize = 1;
        int m_iHeight = 1;
    };
    // A tree's representative and an element's depth in the tree.
    struct TreePlace
    {
        int m_iRepresentative;
        int m_iDepth;
    };
    // Where the record's element is; the entries on the way to the
    // representative then hang from it directly.
    TreePlace FindTree (int iRecord);
    // Hangs the child's tree below the parent: false, with a link error,
    // for a child that is the parent's own ancestor or a tree deeper than a
    // stream may build.
    bool JoinTrees (int iParent, int iChild);

    FormatVersion m_kVersion;
    std::vector<SmartPointer<Object>> m_kTopLevel;
    std::vector<const Object*> m_kOrdered;
    int m_iBufferSize;
    int m_iBufferNext;
    std::unique_ptr<char[]> m_acBuffer;

    LinkIDTable m_kSaveIDs;
    // The links named and not yet registered, the next one last, and
    // whether the loop that registers them is under way.
    std::vector<const Object*> m_kToRegister;
    bool m_bRegistering;
    // A load's records, in record order, with room made for all of them
    // before the first is read, so that they never move; the link IDs they
    // read; and a load's link map: for the IDs that a save gives (1 up to
    // the number of records) the record's index plus one by ID, for any
    // other ID a hash map.
    std::vector<LinkRecord> m_kRecords;
    std::vector<int> m_kLinkIDs;
    std::vector<int> m_kRecordByID;
    std::unordered_map<int, int> m_kRecordByOtherID;
    std::vector<SmartPointer<Object>> m_kLoaded;
    // The record whose link step runs, or which is being saved.
    int m_iLinking;
    // Whether a save is writing its records.
    bool m_bSaving;
    // Whether the records are a save's, whose link IDs are 1 up to their
    // number in record order: a record is found by its ID without the map.
    bool m_bSavedIDs;
    // Whether any record read a portal's link.
    bool m_bPortalLinks;
    // The entry of an object with a deferred link, made on its first.
    ControllerLinks& DeferredLinksOf (const Object* pkObject);
    std::unordered_map<const Object*, ControllerLinks> m_kControllerLinks;
    // The objects with deferred links and every controller, in the order
    // they were linked.
    std::vector<const Object*> m_kWithControllerLinks;
    std::vector<const Controller*> m_kControllers;
    // The effect nodes' deferred links, in the order the nodes were linked;
    // the links themselves are kept one node's after another's.
    struct HeldLinks
    {
        const Node* m_pkHolder;
        int m_iHolderRecord;
        size_t m_uiFirst;
        size_t m_uiCount;
    };
    std::vector<HeldLinks> m_kHeldLinks;
    std::vector<Object*> m_kHeldTargets;
    // Records that must come out without a parent, with the message.
    std::vector<std::pair<int, const char*>> m_kParentless;
    std::vector<TreeEntry> m_kTrees;
    // The record that took each record's element as a child, or -1.
    std::vector<int> m_kParents;
    // The first fault of a saved record's values, and the first of its
    // links, or null.
    const char* m_acRecordFault;
    const char* m_acLinkFault;
    // The update steps counted so far.
    long long m_lUpdateSteps;
    // The memory kept beyond what the records store, counted so far.
    long long m_lUnstoredBytes;
    // Per record, the links counted to its object (CountPlace), made at the
    // first; the vertices the doorways' links after their first move, and
    // the vertices and triangles of the meshes' links after their first;
    // each mesh linked, with its vertices and triangles, whose place as a
    // child counts too.
    std::vector<int> m_kPlaces;
    long long m_lDoorwaySteps;
    long long m_lSharedMeshElements;
    std::vector<std::pair<int, long long>> m_kHeldMeshes;
    // The folders the save under way has written files into.
    std::unordered_set<std::string> m_kFileFolders;
    std::string m_kError;
};

}

#include "ZylStream.inl"

#endif
