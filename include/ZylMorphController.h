#ifndef ZYLMORPHCONTROLLER_H
#define ZYLMORPHCONTROLLER_H

#include "ZylController.h"
#include "ZylVector3.h"

namespace Zyl
{

class Geometry;

// Animates the vertex positions of the Geometry it controls by blending
// morph targets: target 0 is the base shape, every further target a set of
// per-vertex offsets added with a weight. Weights are given per key and
// interpolated linearly between keys. Normals and the model bound are left
// as they are.
class MorphController : public Controller
{
    ZYL_DECLARE_RTTI
    ZYL_DECLARE_STREAM

public:
    MorphController ();
    virtual ~MorphController ();

    // Always false. Nothing is written unless the controlled object is a
    // Geometry with as many vertices as the targets and every target, the
    // times and every key's weights are present.
    virtual bool Update (float fAppTime) override;

    // Frees every target and makes iQuantity empty ones, each to hold as
    // many vertices as the controlled geometry has now (none without one),
    // so attach the controller first. Over a geometry without vertices (a
    // Bezier mesh, an empty point set) the targets hold nothing: the
    // controller keeps their count, by which its weights go, and its update
    // does nothing.
    void SetTargetQuantity (int iQuantity);
    // Frees the times and every key's weights and makes iQuantity empty
    // weight slots.
    void SetKeyQuantity (int iQuantity);

    // Each setter takes ownership of its array and frees the one it
    // replaces; an index outside the array is ignored. Target i has
    // VertexQuantity entries (a target without vertices frees its array at
    // once), the times KeyQuantity ascending entries and each key's weights
    // GetWeightsPerKey entries (one per target from 1 up).
    void SetTarget (int i, Vector3* akTarget);
    void SetTimes (float* afTime);
    void SetWeights (int iKey, float* afWeight);

    int GetTargetQuantity () const { return m_iTargetQuantity; }
    int GetVertexQuantity () const { return m_iVertexQuantity; }
    const Vector3* GetTarget (int i) const;
    int GetKeyQuantity () const { return m_iKeyQuantity; }
    const float* GetTimes () const { return m_afTime; }
    const float* GetWeights (int iKey) const;
    int GetWeightsPerKey () const;
    bool& StoredFlag () { return m_bStoredFlag; }
    bool StoredFlag () const { return m_bStoredFlag; }

    // The keys around controller time t, searched from where the previous
    // search ended: rfU and rfOneMinusU weigh keys riI1 and riI0. Needs at
    // least one key.
    void FindKeyInterval (float fTime, float& rfU, float& rfOneMinusU, int& riI0, int& riI1);

    // The controlled object as a Geometry, or null.
    Geometry* GetGeometry () const;

protected:
    // Whether every array Update reads is present and the geometry fits.
    bool IsReady (const Geometry* pkGeometry) const;
    // What makes the record refused on load: an object that is not a
    // Geometry, or targets of another length than its vertices (null when
    // none).
    virtual const char* GetObjectFault () const override;
    // Whether the targets hold vertices, and so have arrays.
    bool HasTargetArrays () const { return m_iVertexQuantity > 0; }
    void RemoveTargets ();
    // Frees every target and makes iQuantity empty ones of that many
    // vertices.
    void MakeTargets (int iQuantity, int iVertexQuantity);
    void RemoveKeys ();
    // Reads every key's weights, iStored per key, of which the first
    // GetWeightsPerKey are kept (missing ones are 0).
    void LoadWeights (Stream& rkStream, int iStored);

    int m_iTargetQuantity;
    Vector3** m_aakTarget;
    bool m_bStoredFlag;
    int m_iKeyQuantity;
    float* m_afTime;
    float** m_aafWeight;
    int m_iLastIndex;
    // The length of every target; Update writes only a geometry of this
    // many vertices.
    int m_iVertexQuantity;
};

}

#endif
