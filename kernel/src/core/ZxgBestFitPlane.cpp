/*
 * Fits a least-squares plane to a set of points. The centroid lies on the plane, and the normal is
 * the eigenvector with the smallest eigenvalue of the matrix of summed coordinate products about
 * the centroid. A Jacobi iteration finds the eigenvectors, after which a last pass over the points
 * measures the greatest distance from the plane.
 */
#include <zx/geom/ZxgBestFitPlane.h>

#include <algorithm>
#include <cmath>

namespace
{
// Eigen decomposition of a symmetric 3 x 3 matrix by cyclic Jacobi rotations: the eigenvalues on
// the diagonal of a, the eigenvectors in the columns of v.
void Jacobi(double a[3][3], double v[3][3])
{
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      v[i][j] = (i == j) ? 1.0 : 0.0;
  for (int sweep = 0; sweep < 50; ++sweep)
  {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double diag = a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2];
    // The limit is relative to the diagonal, so it does not depend on the model's size. A zero
    // matrix, from coinciding points, stops here at once with v still the identity.
    if (!(off > 1e-30 * diag))
      return;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q)
      {
        if (a[p][q] == 0.0)
          continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        // This is the smaller of the two possible tangents, which keeps the rotation within 45
        // degrees and helps the sweeps converge.
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (int k = 0; k < 3; ++k)
        {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        // The columns were rotated first; rotating the rows of that result completes the
        // similarity transform and cancels a[p][q].
        for (int k = 0; k < 3; ++k)
        {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k)
        {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
}
} // namespace

bool ComputeBestFitPlane(const ZxTStructArray<ZxgVector3d>& points, ZxgVector3d& point, ZxgVector3d& normal,
                         double& deviation)
{
  // The outputs are reset first, so a false return leaves zeros rather than old values.
  point = ZxgVector3d();
  normal = ZxgVector3d();
  deviation = 0.0;
  const std::uint32_t n = points.GetCount();
  if (n < 3)
    return false;
  ZxgVector3d centroid;
  for (const ZxgVector3d& p : points)
  {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return false;
    centroid = centroid + p;
  }
  centroid = centroid * (1.0 / double(n));
  double a[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  for (const ZxgVector3d& p : points)
  {
    const double d[3] = {p.x - centroid.x, p.y - centroid.y, p.z - centroid.z};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        a[i][j] += d[i] * d[j];
  }
  double v[3][3];
  Jacobi(a, v);
  // Each diagonal entry is now the sum of squared distances to the plane through the centroid
  // whose normal is that column of v, so the smallest marks the best fit.
  int smallest = 0;
  for (int i = 1; i < 3; ++i)
    if (a[i][i] < a[smallest][smallest])
      smallest = i;
  // Points on a line or on one point lie in any plane through them: the eigenvectors stay
  // orthogonal, so the one chosen is such a plane's normal.
  ZxgVector3d m(v[0][smallest], v[1][smallest], v[2][smallest]);
  if (m.Normalize() != 0)
    return false;
  // The deviation is the largest distance of a point, not an average.
  double worst = 0.0;
  for (const ZxgVector3d& p : points)
    worst = std::max(worst, std::fabs((p - centroid).Dot(m)));
  point = centroid;
  normal = m;
  deviation = worst;
  return true;
}
