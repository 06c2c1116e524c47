#ifndef ZYLCOLLAPSERECORD_H
#define ZYLCOLLAPSERECORD_H

namespace Zyl
{

class Stream;

// One edge collapse of a continuous level-of-detail mesh: the vertex kept,
// the vertex thrown away, the mesh's vertex and triangle counts once the
// collapse is applied, and the positions in the triangle index array whose
// entry is the thrown vertex before the collapse and the kept one after it.
class CollapseRecord
{
public:
    CollapseRecord ();
    ~CollapseRecord ();

    CollapseRecord (const CollapseRecord&) = delete;
    CollapseRecord& operator= (const CollapseRecord&) = delete;

    int& Keep () { return m_iKeep; }
    int Keep () const { return m_iKeep; }
    int& Throw () { return m_iThrow; }
    int Throw () const { return m_iThrow; }
    int& VertexQuantity () { return m_iVertexQuantity; }
    int VertexQuantity () const { return m_iVertexQuantity; }
    int& TriangleQuantity () { return m_iTriangleQuantity; }
    int TriangleQuantity () const { return m_iTriangleQuantity; }
    int IndexQuantity () const { return m_iIndexQuantity; }
    const int* Index () const { return m_aiIndex; }

    // Takes the positions (an array from new[], or null); the held ones are
    // freed. A quantity of 0 or less means none.
    void SetIndex (int iIndexQuantity, int* aiIndex);

    // Sets every listed position of the index array to the vertex.
    void WriteVertex (int* aiTriangleIndex, int iVertex) const;

    // Whether applying the record stays inside a mesh of that many
    // vertices and triangles; the message of the first fault, or null. The
    // vertices of the first record are never applied and not checked.
    const char* FindFault (int iVertexQuantity, int iTriangleQuantity, bool bFirst) const;

    void Load (Stream& rkStream);
    void Save (Stream& rkStream) const;
    int GetDiskSize () const;
    int GetMemorySize () const;

protected:
    int m_iKeep;
    int m_iThrow;
    int m_iVertexQuantity;
    int m_iTriangleQuantity;
    int m_iIndexQuantity;
    int* m_aiIndex;
};

}

#endif
