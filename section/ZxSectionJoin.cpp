// Joining the pieces of a B-rep section into curves: first across faces (a piece end meets a
// piece end on the same face or on a face adjacent to it), then by nearest ends alone; always
// between mutual nearest partners.
#include <cmath>
#include <cstdint>

#include <zx/base/ZxStrongAssertFailed.h>
#include <zx/brep/ZxBody.h>
#include <zx/brep/ZxBrepModel.h>
#include <zx/containers/ZxMapPtrToPtr.h>
#include <zx/curves/ZxgCompositeCurve.h>
#include <zx/model/ZxTransformation3d.h>

#include "section/ZxSection.h"

namespace
{
constexpr double kLargest = 1.7976931348623157e+308;

double Distance(const double a[3], const double b[3])
{
  const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// A closed piece (a composite whose ends have met, or a curve closed by itself) joins nothing
// more: joining at its meeting point would run the curve back over itself.
bool IsClosedPiece(const ZxSectionPiece& piece)
{
  const ZxgCurve* curve = piece.curve.Get();
  if (curve->IsKindOf(ZxTypeId_CompositeCurve))
    return static_cast<const ZxgCompositeCurve*>(curve)->GetClosedFlag();
  return curve->IsClosed(nullptr);
}

void* AsValue(std::uint32_t index) { return reinterpret_cast<void*>(std::uintptr_t(index)); }
std::uint32_t AsIndex(void* value) { return std::uint32_t(reinterpret_cast<std::uintptr_t>(value)); }

// The faces of one shell and the map from each coedge of their loops to the face's index.
struct EdgeToFaceMap
{
  const ZxShell* shell = nullptr;
  ZxSArray<ZxPtr<ZxFace>> faces;
  ZxMapPtrToPtr coedges{10};

  void Fill(const ZxShell* newShell)
  {
    coedges.RemoveAll();
    faces.RemoveAll();
    shell = newShell;
    if (shell == nullptr)
      return;
    shell->GetFaces(faces, nullptr);
    for (std::uint32_t k = 0; k < faces.GetCount(); ++k)
    {
      if (faces[int(k)].IsNull())
        continue;
      ZxSArray<ZxPtr<ZxLoop>> loops;
      faces[int(k)]->GetLoops(loops);
      for (const ZxPtr<ZxLoop>& loop : loops)
      {
        if (loop.IsNull())
          continue;
        ZxSArray<ZxPtr<ZxCoEdge>> uses;
        loop->GetCoEdges(uses);
        for (const ZxPtr<ZxCoEdge>& coedge : uses)
        {
          if (!coedge.IsNull())
            coedges[coedge.Get()] = AsValue(k);
        }
      }
    }
  }
};

// The candidate faces of the two ends of a piece: face -> index into the shared tolerances.
struct Candidates
{
  ZxMapPtrToPtr ends[2];
  ZxTArray<double> tolerances;

  bool Find(int end, const ZxFace* face, double& tolerance) const
  {
    void* value = nullptr;
    if (face == nullptr || !ends[end].Lookup(const_cast<ZxFace*>(face), value))
      return false;
    tolerance = tolerances[int(AsIndex(value))];
    return true;
  }
};

void BuildCandidates(const ZxSectionPiece& piece, const EdgeToFaceMap& map, double scale, Candidates& out)
{
  for (int end = 0; end < 2; ++end)
  {
    const ZxFace* face = piece.faces[end];
    if (face == nullptr)
      continue;
    ZxSArray<ZxPtr<ZxLoop>> loops;
    face->GetLoops(loops);
    for (const ZxPtr<ZxLoop>& loop : loops)
    {
      if (loop.IsNull())
        continue;
      ZxSArray<ZxPtr<ZxCoEdge>> uses;
      loop->GetCoEdges(uses);
      for (const ZxPtr<ZxCoEdge>& coedge : uses)
      {
        if (coedge.IsNull())
          continue;
        ZxSArray<ZxPtr<ZxCoEdge>> mates;
        ZxTArray<ZxFace*> mateFaces;
        ZxCoEdge::GetMates(*coedge, coedge->GetFlagByte() == 1, mates, mateFaces);
        for (const ZxPtr<ZxCoEdge>& mate : mates)
        {
          void* value = nullptr;
          if (mate.IsNull() || mate == coedge.Get() || !map.coedges.Lookup(mate.Get(), value))
            continue;
          const ZxFace* neighbour = map.faces[int(AsIndex(value))].Get();
          if (neighbour == nullptr)
            continue;
          const double tolerance = coedge->GetTolerance() * scale;
          void* slot = nullptr;
          if (out.ends[end].Lookup(const_cast<ZxFace*>(neighbour), slot))
          {
            double& kept = out.tolerances[int(AsIndex(slot))];
            if (tolerance > kept)
              kept = tolerance;
          }
          else
          {
            out.ends[end][const_cast<ZxFace*>(neighbour)] = AsValue(out.tolerances.GetCount());
            out.tolerances.Add(tolerance);
          }
        }
      }
    }
  }
  // The piece's own faces, with tolerance 0 (one shared entry).
  const std::uint32_t own = out.tolerances.GetCount();
  out.tolerances.Add(0.0);
  if (piece.faces[0] != nullptr)
    out.ends[0][const_cast<ZxFace*>(piece.faces[0])] = AsValue(own);
  if (piece.faces[1] != nullptr)
    out.ends[1][const_cast<ZxFace*>(piece.faces[1])] = AsValue(own);
}

struct Partner
{
  bool found = false;
  int piece = -1;
  int end = 0;         // end of the searching piece
  int partnerEnd = 0;  // end of the partner
  double distance = 0.0;
};

class Joiner
{
public:
  Joiner(ZxSArray<ZxSectionPiece>& pieces, double tolerance, double scale)
      : m_pieces(pieces), m_b(tolerance), m_scale(scale)
  {
  }

  // Phase across faces: passes until one joins nothing.
  void JoinAcrossFaces()
  {
    bool joined = true;
    while (joined)
    {
      joined = false;
      for (std::uint32_t i = 0; i < m_pieces.GetCount(); ++i)
      {
        ZxSectionPiece& piece = m_pieces[int(i)];
        if (piece.curve.IsNull())
          continue;
        if (piece.shell != m_map.shell)
          m_map.Fill(piece.shell);
        if (JoinByChain(int(i), true))
          joined = true;
      }
    }
  }

  // Phase by ends: passes until one joins nothing.
  void JoinByEnds()
  {
    bool joined = true;
    while (joined)
    {
      joined = false;
      for (std::uint32_t i = 0; i < m_pieces.GetCount(); ++i)
      {
        if (m_pieces[int(i)].curve.IsNull())
          continue;
        if (JoinByChain(int(i), false))
          joined = true;
      }
    }
  }

private:
  Partner NearestAcrossFaces(int p, double best)
  {
    Partner answer;
    const ZxSectionPiece& piece = m_pieces[p];
    if (IsClosedPiece(piece))
      return answer;
    Candidates candidates;
    BuildCandidates(piece, m_map, m_scale, candidates);
    for (std::uint32_t q = 0; q < m_pieces.GetCount(); ++q)
    {
      const ZxSectionPiece& other = m_pieces[int(q)];
      if (int(q) == p || other.curve.IsNull() || other.shell != piece.shell || IsClosedPiece(other))
        continue;
      for (int ep = 0; ep < 2; ++ep)
      {
        for (int eq = 0; eq < 2; ++eq)
        {
          double t = 0.0;
          if (!candidates.Find(ep, other.faces[eq], t))
            continue;
          if (m_b > t)
            t = m_b;
          if (t * 100.0 > 1.0)
            t = 0.01;
          else if (t > 10000.0 * m_b)
            t = t / 80.0;
          const double d = Distance(piece.points[ep], other.points[eq]);
          if (d <= 100.0 * t && d <= best * 1.000000000001)
          {
            best = d;
            answer = Partner{true, int(q), ep, eq, d};
          }
        }
      }
    }
    return answer;
  }

  Partner NearestByEnds(int p)
  {
    Partner answer;
    ZxSectionPiece& piece = m_pieces[p];
    if (piece.done)
      return answer;
    double best = kLargest;
    if (!IsClosedPiece(piece))
    {
      for (std::uint32_t q = 0; q < m_pieces.GetCount(); ++q)
      {
        const ZxSectionPiece& other = m_pieces[int(q)];
        if (int(q) == p || other.curve.IsNull() || other.done || IsClosedPiece(other))
          continue;
        for (int ep = 0; ep < 2; ++ep)
        {
          for (int eq = 0; eq < 2; ++eq)
          {
            const double d = Distance(piece.points[ep], other.points[eq]);
            if (d <= m_b && d <= best)
            {
              best = d;
              answer = Partner{true, int(q), ep, eq, d};
            }
          }
        }
      }
    }
    if (!answer.found)
      piece.done = true;
    return answer;
  }

  Partner Nearest(int p, bool acrossFaces, double best)
  {
    return acrossFaces ? NearestAcrossFaces(p, best) : NearestByEnds(p);
  }

  // Follows the chain of nearest partners from piece i until a mutual pair, which is joined.
  bool JoinByChain(int i, bool acrossFaces)
  {
    const Partner first = Nearest(i, acrossFaces, kLargest);
    if (!first.found)
      return false;
    int a = i, b = first.piece;
    int endA = first.end, endB = first.partnerEnd;
    double distance = first.distance;
    const int pieceCount = int(m_pieces.GetCount());
    int depth = 0;
    for (;;)
    {
      // Across faces the chain is bounded as the search is not symmetric; by ends the distances
      // never grow along the chain, and the bound only guards against a cycle of equal ones.
      if (depth > pieceCount + 2 || (acrossFaces && depth > 100))
        return false;
      const Partner next = Nearest(b, acrossFaces, acrossFaces ? distance : kLargest);
      if (!next.found)
        return false;
      if (next.piece == a)
        return Join(a, b, endA, endB, acrossFaces);
      a = b;
      b = next.piece;
      endA = next.end;
      endB = next.partnerEnd;
      distance = next.distance;
      ++depth;
    }
  }

  // Joins piece k into piece i at ends (ei, ek).
  bool Join(int i, int k, int ei, int ek, bool acrossFaces)
  {
    ZxSectionPiece& into = m_pieces[i];
    ZxSectionPiece& from = m_pieces[k];
    if (!into.curve->IsKindOf(ZxTypeId_CompositeCurve))
    {
      ZxTArray<ZxgCurve*> curves;
      curves.Add(into.curve.Get());
      ZxTArray<bool> senses;
      senses.Add(true);
      ZxPtr<ZxgCompositeCurve> composite;
      if (ZxgCompositeCurve::Create(curves, into.curve->IsClosed(nullptr), senses, 3, composite) != 0 ||
          composite.IsNull())
        return false;
      into.curve = composite.Get();
    }
    const bool closes = Distance(into.points[1 - ei], from.points[1 - ek]) < m_b;
    auto* composite = static_cast<ZxgCompositeCurve*>(into.curve.Get());
    if (composite->Append(from.curve, ei != ek, ei == 0, closes) != 0)
      return false;
    from.curve.Release();
    for (int c = 0; c < 3; ++c)
      into.points[ei][c] = from.points[1 - ek][c];
    if (acrossFaces)
      into.faces[ei] = from.faces[1 - ek];
    return true;
  }

  ZxSArray<ZxSectionPiece>& m_pieces;
  double m_b;
  double m_scale;
  EdgeToFaceMap m_map;
};
} // namespace

int ZxSection::BuildZxCurves2(ZxPtr<ZxFaceMap>& faceMap, double tolerance, const ZxCoordinateSystem* system,
                              bool approximate)
{
  if (m_pieces.GetCount() == 0)
    return 0;
  if (faceMap.IsNull())
    throw ZxStrongAssertFailed();
  const ZxBrepModel* model = faceMap->GetModel();
  if (model == nullptr)
    throw ZxStrongAssertFailed();
  const double scale = model->GetScaleFactor();

  if (approximate)
  {
    for (std::uint32_t i = 0; i < m_pieces.GetCount(); ++i)
    {
      ZxSectionPiece& piece = m_pieces[int(i)];
      if (piece.curve.IsNull() || !piece.curve->IsKindOf(ZxTypeId_BSplineCurve))
        continue;
      const ZxgInterval interval = piece.curve->GetInterval();
      ZxgCurve* approximation = nullptr;
      if (piece.curve->Approximate(interval, 0, tolerance, approximation) == 0 && approximation != nullptr)
      {
        // The approximation keeps the line style hung on the piece.
        if (ZxgCountedObject* source = GetSourceOfZxg(piece.curve.Get()))
          SetSourceOfZxg(approximation, source);
        piece.curve = approximation;
      }
    }
  }

  if (m_pieces.GetCount() > 1)
  {
    Joiner joiner(m_pieces, tolerance, scale);
    joiner.JoinAcrossFaces();
    joiner.JoinByEnds();
  }

  for (std::uint32_t i = 0; i < m_pieces.GetCount(); ++i)
  {
    if (!m_pieces[int(i)].curve.IsNull())
      OutputPiece(m_pieces[int(i)], model, system);
  }
  return 0;
}

void ZxSection::OutputPiece(const ZxSectionPiece& piece, const ZxBrepModel* model, const ZxCoordinateSystem* system)
{
  // Geometry: a composite of one segment gives a copy of that segment.
  const ZxgCurve* basis = piece.curve.Get();
  if (basis->IsKindOf(ZxTypeId_CompositeCurve))
  {
    const auto* composite = static_cast<const ZxgCompositeCurve*>(basis);
    ZxTArray<ZxgCurve*> segments;
    ZxTArray<bool> senses;
    composite->GetData(segments, senses, nullptr, nullptr);
    if (segments.GetCount() == 1)
      basis = segments[0];
  }
  ZxgCurve* geometry = nullptr;
  if (basis->Clone(geometry) != 0 || geometry == nullptr)
    return;
  ZxPtr<ZxgCurve> held(geometry);

  // The body's transformation, copied with the combined scale: the body keeps its own, and every
  // curve gets a transformation of its own.
  ZxPtr<ZxCartesianTransformation3d> transformation;
  if (ZxBody* body = model->GetBody())
  {
    ZxPtr<ZxCartesianTransformation3d> bodyTransformation;
    if (GetTransformationHandle(GetBodyTransformationSource(body), bodyTransformation) == 0 &&
        !bodyTransformation.IsNull())
    {
      transformation = new ZxCartesianTransformation3d(*bodyTransformation);
      double factors[3];
      bodyTransformation->GetScale(factors);
      const double s = bodyTransformation->GetUniformScale();
      transformation->SetScale(factors[0] * s, factors[1] * s, factors[2] * s, 1.0);
    }
  }

  ZxPtr<ZxCurve> curve(new ZxCurve(geometry, transformation.Get()));
  curve->SetCoordinateSystem(system);
  if (m_attachAttributes)
    SetLineAttributeOnCurve(geometry, curve.Get());
  m_resultCurves.Add(curve);
}
