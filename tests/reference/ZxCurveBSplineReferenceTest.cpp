// B-spline evaluation against OpenCASCADE's Geom_BSplineCurve on seeded random curves: points
// and first derivatives, for degrees 1 to 5, rational or not, clamped, unclamped and periodic.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <zx/curves/ZxgBSplineCurve.h>

namespace
{
// One curve definition in the form both libraries take: distinct knots with a multiplicity beside
// each, so knots and multiplicities run in parallel, as do points and weights. MakeRandomCurve
// fills it, and MakeOcc and ZxgBSplineCurve::Create both read it, so the two curves come from the
// same numbers.
struct RandomCurve
{
  int degree = 1;
  bool periodic = false;
  bool rational = false;
  ZxTStructArray<ZxgVector3d> points;
  // Filled with 1.0 for a curve that is not rational, so it has an entry for every point either
  // way.
  ZxTArray<double> weights;
  ZxTArray<double> knots;
  ZxTArray<int> multiplicities;
};

// Distinct increasing knots with random multiplicities that make a consistent definition.
RandomCurve MakeRandomCurve(std::mt19937& random, int degree, bool periodic, bool rational, bool clamped)
{
  // Weights stay positive, so the denominator of a rational curve cannot vanish. Gaps of at least
  // 0.2 keep the knots strictly increasing.
  std::uniform_real_distribution<double> coordinate(-10.0, 10.0), weight(0.3, 3.0), gap(0.2, 2.0);
  // An interior multiplicity of at most the degree keeps the curve continuous at that knot.
  std::uniform_int_distribution<int> interior(1, degree), knotCount(2, 6);
  RandomCurve curve;
  curve.degree = degree;
  curve.periodic = periodic;
  curve.rational = rational;
  const int n = knotCount(random) + (periodic ? 1 : 0);
  double value = std::uniform_real_distribution<double>(-3.0, 3.0)(random);
  int sum = 0;
  for (int i = 0; i < n; ++i)
  {
    curve.knots.Add(value);
    value += gap(random);
    int m = interior(random);
    // An end multiplicity of degree + 1 makes the curve start and end on its outer points;
    // unclamped ends draw again from 1 to degree.
    if (!periodic && (i == 0 || i == n - 1))
      m = clamped ? degree + 1 : interior(random);
    // A multiplicity of at most degree - 1 keeps the first derivative continuous across the seam.
    // For degree 1 the inner max keeps the range valid at 1 to 1.
    if (periodic && i == 0)
      m = std::uniform_int_distribution<int>(1, std::max(1, degree - 1))(random);
    // The first and last knot of a periodic curve are the same place on it, so their
    // multiplicities must agree.
    if (periodic && i == n - 1)
      m = curve.multiplicities[0];
    curve.multiplicities.Add(m);
    sum += m;
  }
  // The number of points follows from the multiplicities. Clamped, degree 3, two knots: 4 + 4 - 3
  // - 1 = 4. Periodic with multiplicities 2, 1, 2: the last repeats the first and is not counted,
  // which leaves 3.
  int count = periodic ? sum - curve.multiplicities[n - 1] : sum - degree - 1;
  if (!periodic)
  {
    // Too few points for the degree: add knots of multiplicity 1 before the last one.
    while (count < 2 || count < degree + 1)
    {
      // Only unclamped curves get here, since two ends of degree + 1 already give enough points.
      // The loop above left value one gap past the last knot, so it can be added as it is.
      curve.knots.Add(value);
      value += gap(random);
      const int last = curve.multiplicities[int(curve.multiplicities.GetCount()) - 1];
      // The end multiplicity moves to the new last knot and the old last one becomes a simple
      // interior knot, so each round gains one point. Degree 3 with multiplicities 3, 3 gives 2
      // points, and two rounds make it 3, 1, 1, 3 with 4.
      curve.multiplicities[int(curve.multiplicities.GetCount()) - 1] = 1;
      curve.multiplicities.Add(last);
      sum += 1;
      count = sum - degree - 1;
    }
  }
  else
  {
    while (count < degree + 1)
    {
      // One more knot of multiplicity 1 before the last one.
      const double last = curve.knots[int(curve.knots.GetCount()) - 1];
      curve.knots.Add(last + gap(random));
      const int m = curve.multiplicities[int(curve.multiplicities.GetCount()) - 1];
      curve.multiplicities[int(curve.multiplicities.GetCount()) - 1] = 1;
      curve.multiplicities.Add(m);
      ++count;
    }
  }
  for (int i = 0; i < count; ++i)
  {
    curve.points.Add(ZxgVector3d(coordinate(random), coordinate(random), coordinate(random)));
    curve.weights.Add(rational ? weight(random) : 1.0);
  }
  return curve;
}

// Copies the definition into OpenCASCADE's arrays, which are numbered from 1 here, hence the i +
// 1. The constructor throws a Standard_Failure if it refuses the definition.
Handle(Geom_BSplineCurve) MakeOcc(const RandomCurve& c)
{
  const int count = int(c.points.GetCount());
  TColgp_Array1OfPnt poles(1, count);
  TColStd_Array1OfReal weights(1, count);
  for (int i = 0; i < count; ++i)
  {
    poles.SetValue(i + 1, gp_Pnt(c.points[i].x, c.points[i].y, c.points[i].z));
    weights.SetValue(i + 1, c.weights[i]);
  }
  const int n = int(c.knots.GetCount());
  TColStd_Array1OfReal knots(1, n);
  TColStd_Array1OfInteger mults(1, n);
  for (int i = 0; i < n; ++i)
  {
    knots.SetValue(i + 1, c.knots[i]);
    mults.SetValue(i + 1, c.multiplicities[i]);
  }
  if (c.rational)
    return new Geom_BSplineCurve(poles, weights, knots, mults, c.degree, c.periodic);
  return new Geom_BSplineCurve(poles, knots, mults, c.degree, c.periodic);
}
} // namespace

TEST(ZxCurveBSplineReference, PointsAndFirstDerivativesMatchOpenCascade)
{
  std::mt19937 random(20261226);
  int compared = 0;
  for (int degree = 1; degree <= 5; ++degree)
  {
    for (int kind = 0; kind < 3; ++kind)  // clamped, unclamped, periodic; each rational or not
    {
      for (int rational = 0; rational < 2; ++rational)
      {
        for (int repeat = 0; repeat < 3; ++repeat)
        {
          const bool periodic = kind == 2;
          // Random definitions whose domain is empty are refused; draw again.
          RandomCurve c;
          ZxgBSplineCurve* raw = nullptr;
          // An unclamped example of an empty domain: degree 3 with multiplicities 3, 3, 3 has 5
          // points, and the repeated knots numbered 3 and 5 from 0, which bound the domain, are
          // both the middle one. A null raw marks the refusal, and the next draw continues the
          // same random sequence.
          for (int attempt = 0; attempt < 50 && raw == nullptr; ++attempt)
          {
            c = MakeRandomCurve(random, degree, periodic, rational != 0, kind == 0);
            ZxgBSplineCurve::Create(c.degree, c.points, c.rational ? &c.weights : nullptr, c.knots, c.multiplicities,
                                    c.periodic, raw);
          }
          ASSERT_NE(raw, nullptr) << "degree " << degree << " kind " << kind;
          ZxPtr<ZxgCurve> ours(raw);
          Handle(Geom_BSplineCurve) occ;
          try
          {
            occ = MakeOcc(c);
          }
          catch (const Standard_Failure& failure)
          {
            ADD_FAILURE() << "reference refused: " << failure.GetMessageString();
            continue;
          }
          const double first = occ->FirstParameter(), last = occ->LastParameter();
          const ZxgInterval domain = raw->GetDomain();
          // The parameters below are drawn from the reference's domain and given to both curves,
          // so the domains have to agree first.
          ASSERT_NEAR(domain.start, first, 1e-12);
          ASSERT_NEAR(domain.end, last, 1e-12);
          // The largest coordinate of the points, at least 1, scales the position tolerance: with
          // a coordinate of 10 it is 1e-10.
          double size = 1.0;
          for (const ZxgVector3d& p : c.points)
            size = std::max(size, std::max(std::fabs(p.x), std::max(std::fabs(p.y), std::fabs(p.z))));
          std::uniform_real_distribution<double> parameter(first, last);
          for (int k = 0; k < 25; ++k)
          {
            // The first two samples are the exact ends of the domain, the rest are random inside
            // it.
            const double t = k == 0 ? first : (k == 1 ? last : parameter(random));
            gp_Pnt p;
            gp_Vec d1;
            occ->D1(t, p, d1);
            // Receives the point in mine[0] and the first derivative in mine[1].
            ZxgVector3d mine[2];
            ASSERT_EQ(ours->EvaluateAt(t, 1, mine), 0);
            EXPECT_NEAR(mine[0].x, p.X(), 1e-11 * size) << "degree " << degree << " kind " << kind << " t " << t;
            EXPECT_NEAR(mine[0].y, p.Y(), 1e-11 * size);
            EXPECT_NEAR(mine[0].z, p.Z(), 1e-11 * size);
            const double scale = 1.0 + d1.Magnitude();
            EXPECT_NEAR(mine[1].x, d1.X(), 1e-9 * scale) << "degree " << degree << " kind " << kind << " t " << t;
            EXPECT_NEAR(mine[1].y, d1.Y(), 1e-9 * scale);
            EXPECT_NEAR(mine[1].z, d1.Z(), 1e-9 * scale);
            ++compared;
          }
        }
      }
    }
  }
  // Fails the test if every curve was skipped by the continue above.
  EXPECT_GT(compared, 0);
}

TEST(ZxCurveBSplineReference, NearestPointMatchesOpenCascadeProjection)
{
  std::mt19937 random(4242);
  std::uniform_real_distribution<double> coordinate(-12.0, 12.0);
  for (int degree = 1; degree <= 4; ++degree)
  {
    for (int kind = 0; kind < 3; ++kind)
    {
      RandomCurve c;
      ZxgBSplineCurve* raw = nullptr;
      for (int attempt = 0; attempt < 50 && raw == nullptr; ++attempt)
      {
        // Kind 0 is clamped, kind 1 unclamped and rational, kind 2 periodic; the clamped argument
        // has no effect on a periodic curve.
        c = MakeRandomCurve(random, degree, kind == 2, kind == 1, kind != 1);
        ZxgBSplineCurve::Create(c.degree, c.points, c.rational ? &c.weights : nullptr, c.knots, c.multiplicities,
                                c.periodic, raw);
      }
      ASSERT_NE(raw, nullptr);
      ZxPtr<ZxgCurve> ours(raw);
      Handle(Geom_BSplineCurve) occ = MakeOcc(c);
      for (int k = 0; k < 10; ++k)
      {
        const gp_Pnt p(coordinate(random), coordinate(random), coordinate(random));
        GeomAPI_ProjectPointOnCurve projection(p, occ, occ->FirstParameter(), occ->LastParameter());
        // The reference answers interior extrema only: the ends count too.
        double reference = std::min(p.Distance(occ->Value(occ->FirstParameter())), p.Distance(occ->Value(occ->LastParameter())));
        // LowerDistance throws when the projection found no point, so the count is checked first.
        if (projection.NbPoints() > 0)
          reference = std::min(reference, projection.LowerDistance());
        ZxTStructArray<ZxgCurvePointAnswer> answers;
        const double point[3] = {p.X(), p.Y(), p.Z()};
        ASSERT_EQ(ours->Project(ZxgInterval(), point, true, nullptr, 1e-12, false, answers), 0);
        ASSERT_GE(answers.GetCount(), 1u);
        // The reference may miss a minimum: dense sampling of its curve bounds the true one too.
        const double first = occ->FirstParameter(), last = occ->LastParameter();
        // Each sample is a real point of the curve, so this can lower the reference but never
        // below the true minimum. The product with i is a double, so the division is not an
        // integer one.
        for (int i = 0; i <= 20000; ++i)
          reference = std::min(reference, p.Distance(occ->Value(first + (last - first) * i / 20000)));
        // One-sided, because our answer may be nearer than the reference found. The check of the
        // foot below rules out a distance that is too small. At a reference of 9 the margin is
        // 1e-8.
        EXPECT_LE(answers[0].distance, reference + 1e-9 * (1.0 + reference)) << "degree " << degree << " kind " << kind;
        // And the answer is a true point of the reference curve at that parameter.
        const gp_Pnt foot = occ->Value(answers[0].parameter);
        EXPECT_NEAR(foot.Distance(p), answers[0].distance, 1e-9 * (1.0 + reference)) << "parameters agree";
      }
    }
  }
}
