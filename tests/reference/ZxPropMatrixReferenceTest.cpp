// The report's property matrices beside OpenCASCADE's transformations on seeded frames, scales
// and mirrors: the forward and backward transforms against gp_GTrsf built from the same axes, and
// the inverse of an unmirrored matrix against the inverse gp_Trsf.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <gp_Ax3.hxx>
#include <gp_Dir.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Mat.hxx>
#include <gp_Trsf.hxx>
#include <gp_XYZ.hxx>

#include "properties/ZxWriterDataProperties.h"

namespace
{
using Matrix = ZxWriterDataProperties::ZxPropMatrix;

gp_XYZ Xyz(const ZxgVector3d& v)
{
  return gp_XYZ(v.x, v.y, v.z);
}
} // namespace

TEST(ZxPropMatrixReference, TransformsAndInversesAgreeWithOpenCascade)
{
  std::mt19937 random(31u);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  for (int round = 0; round < 200; ++round)
  {
    // A random right-handed frame from OpenCASCADE, a scale and a mirror flag.
    gp_Dir z(unit(random), unit(random), unit(random) + 2.5);
    gp_Dir xHint(unit(random) + 2.5, unit(random), unit(random));
    const gp_Ax3 frame(gp_Pnt(100 * unit(random), 100 * unit(random), 100 * unit(random)), z, xHint);
    const double scale = std::exp(2.0 * unit(random));
    const bool mirror = round % 3 == 0;
    ZxgAxis2Placement placement;
    const gp_XYZ O = frame.Location().XYZ(), X = frame.XDirection().XYZ(), Y = frame.YDirection().XYZ(),
                 Z = frame.Direction().XYZ();
    ASSERT_EQ(placement.Init(ZxgVector3d(O.X(), O.Y(), O.Z()), ZxgVector3d(X.X(), X.Y(), X.Z()),
                             ZxgVector3d(Y.X(), Y.Y(), Y.Z()), 0),
              0);
    const Matrix matrix(placement, mirror, scale, ZxgVector3d(1, 1, 1));
    const double m = mirror ? -1.0 : 1.0;
    // s (O + x X + y Y + z m Z) and m s (O + x X + y Y + z Z).
    const gp_GTrsf forward(gp_Mat(X * scale, Y * scale, Z * (m * scale)), O * scale);
    const gp_GTrsf backward(gp_Mat(X * (m * scale), Y * (m * scale), Z * (m * scale)), O * (m * scale));
    for (int k = 0; k < 4; ++k)
    {
      const ZxgVector3d p(10 * unit(random), 10 * unit(random), 10 * unit(random));
      gp_XYZ expected = Xyz(p);
      forward.Transforms(expected);
      ZxgVector3d ours;
      matrix.TransformPointScaled(p, ours);
      EXPECT_LT((Xyz(ours) - expected).Modulus(), 1e-12 * (1 + expected.Modulus())) << round;
      expected = Xyz(p);
      backward.Transforms(expected);
      matrix.TransformPointScaledInv(p, ours);
      EXPECT_LT((Xyz(ours) - expected).Modulus(), 1e-12 * (1 + expected.Modulus())) << round;
    }
    if (mirror)
      continue;
    // The inverse of the similarity p -> s O + s R p.
    gp_Trsf similarity;
    const gp_XYZ t = O * scale;
    similarity.SetValues(scale * X.X(), scale * Y.X(), scale * Z.X(), t.X(), scale * X.Y(), scale * Y.Y(),
                         scale * Z.Y(), t.Y(), scale * X.Z(), scale * Y.Z(), scale * Z.Z(), t.Z());
    const gp_Trsf inverse = similarity.Inverted();
    Matrix ours(matrix);
    ASSERT_TRUE(ours.InvertScaled());
    EXPECT_NEAR(ours.ScaleD(), 1.0 / scale, 1e-15 / scale);
    for (int k = 0; k < 4; ++k)
    {
      const ZxgVector3d p(100 * unit(random), 100 * unit(random), 100 * unit(random));
      gp_XYZ expected = Xyz(p);
      inverse.Transforms(expected);
      ZxgVector3d q;
      ours.TransformPointScaled(p, q);
      EXPECT_LT((Xyz(q) - expected).Modulus(), 1e-11 * (1 + expected.Modulus())) << round;
    }
  }
}
