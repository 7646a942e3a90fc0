// Built with -ffast-math and -fopenmp-simd (search/CMakeLists): glibc then
// declares its vector sin and cos (libmvec), which the loops below call.
#include "search/fast_merit.h"

#include <cmath>

// The loops are compiled twice on x86-64: for AVX2 with FMA, and for the
// baseline; the loader picks the one the processor runs.
#if defined(__x86_64__) && !defined(__clang__)
#define SV_VECTOR_CLONES __attribute__((target_clones("arch=haswell", "default")))
#else
#define SV_VECTOR_CLONES
#endif

namespace sv {
namespace {

struct Factors {
  double* __restrict x_re;
  double* __restrict x_im;
  double* __restrict y_re;
  double* __restrict y_im;
  double* __restrict z_re;
  double* __restrict z_im;
  double* __restrict u_re;
  double* __restrict u_im;
};

struct ConstFactors {
  const double* __restrict x_re;
  const double* __restrict x_im;
  const double* __restrict y_re;
  const double* __restrict y_im;
  const double* __restrict z_re;
  const double* __restrict z_im;
  const double* __restrict u_re;
  const double* __restrict u_im;
};

// F = (1 - cos(u kl)) / u + j sin(u kl) / u = (2 s^2 + j 2 s c) / u with
// s, c the sine and cosine of u kl / 2; the limit (0, kl) at u = 0.
inline void Factor(double u, double kl, double& f_re, double& f_im) {
  const double half = 0.5 * u * kl;
  const double s = std::sin(half);
  const double c = std::cos(half);
  const bool zero = u == 0;
  const double inverse = zero ? 0.0 : 1.0 / u;
  f_re = 2 * s * s * inverse;
  f_im = zero ? kl : 2 * s * c * inverse;
}

SV_VECTOR_CLONES
void GeometryFactors(const double* __restrict cos_theta, const double* __restrict sin_theta,
                     const double* __restrict wave_number, size_t count, FastGeometry g, Factors out) {
#pragma omp simd
  for (size_t i = 0; i < count; ++i) {
    const double ct = cos_theta[i];
    const double st = sin_theta[i];
    const double kl = g.leg_m * wave_number[i];
    const double p = g.sin_alpha * ct;
    const double q = g.cos_alpha * st;
    double f1_re, f1_im, f2_re, f2_im, f3_re, f3_im, f4_re, f4_im;
    Factor(1 - (g.cos_minus * q + p), kl, f1_re, f1_im);
    Factor(1 - (g.cos_plus * q + p), kl, f2_re, f2_im);
    Factor(1 - (g.cos_minus * q - p), kl, f3_re, f3_im);
    Factor(1 - (g.cos_plus * q - p), kl, f4_re, f4_im);
    const double a = ct * g.cos_alpha;
    const double b = st * g.sin_alpha;
    out.x_re[i] = a * (g.cos_plus * f2_re - g.cos_minus * f1_re) + b * (f1_re - f2_re);
    out.x_im[i] = a * (g.cos_plus * f2_im - g.cos_minus * f1_im) + b * (f1_im - f2_im);
    out.y_re[i] = a * (g.cos_minus * f3_re - g.cos_plus * f4_re) + b * (f3_re - f4_re);
    out.y_im[i] = a * (g.cos_minus * f3_im - g.cos_plus * f4_im) + b * (f3_im - f4_im);
    out.z_re[i] = g.cos_alpha * (g.sin_minus * f1_re - g.sin_plus * f2_re);
    out.z_im[i] = g.cos_alpha * (g.sin_minus * f1_im - g.sin_plus * f2_im);
    out.u_re[i] = g.cos_alpha * (g.sin_minus * f3_re - g.sin_plus * f4_re);
    out.u_im[i] = g.cos_alpha * (g.sin_minus * f3_im - g.sin_plus * f4_im);
  }
}

// The sum over one frequency's angles of the power ratios.
SV_VECTOR_CLONES
double PowerSum(const ConstFactors f, const double* __restrict v_re, const double* __restrict v_im,
                const double* __restrict h_re, const double* __restrict h_im, size_t count, double power_factor) {
  double sum = 0;
#pragma omp simd reduction(+ : sum)
  for (size_t i = 0; i < count; ++i) {
    const double theta_re = f.x_re[i] + v_re[i] * f.y_re[i] - v_im[i] * f.y_im[i];
    const double theta_im = f.x_im[i] + v_re[i] * f.y_im[i] + v_im[i] * f.y_re[i];
    const double phi_re = f.z_re[i] + h_re[i] * f.u_re[i] - h_im[i] * f.u_im[i];
    const double phi_im = f.z_im[i] + h_re[i] * f.u_im[i] + h_im[i] * f.u_re[i];
    const double power =
        (theta_re * theta_re + theta_im * theta_im + phi_re * phi_re + phi_im * phi_im) * power_factor;
    sum += power > 0 ? power : 1e-07;
  }
  return sum;
}

}  // namespace

FastKernel::FastKernel(const FastTables& tables)
    : tables_(tables),
      x_re_(tables.point_count()), x_im_(tables.point_count()),
      y_re_(tables.point_count()), y_im_(tables.point_count()),
      z_re_(tables.point_count()), z_im_(tables.point_count()),
      u_re_(tables.point_count()), u_im_(tables.point_count()) {}

void FastKernel::PrepareGeometry(const FastGeometry& geometry) {
  GeometryFactors(tables_.cos_theta.data(), tables_.sin_theta.data(), tables_.wave_number.data(),
                  tables_.point_count(), geometry,
                  {x_re_.data(), x_im_.data(), y_re_.data(), y_im_.data(), z_re_.data(), z_im_.data(),
                   u_re_.data(), u_im_.data()});
}

double FastKernel::LowestMeanPower(size_t feed_index, const double* power_factor) const {
  const size_t angles = tables_.angle_count;
  const size_t base = feed_index * tables_.point_count();
  double lowest = 0;
  for (size_t f = 0; f < tables_.frequency_count; ++f) {
    const size_t at = f * angles;
    const ConstFactors factors{x_re_.data() + at, x_im_.data() + at, y_re_.data() + at, y_im_.data() + at,
                               z_re_.data() + at, z_im_.data() + at, u_re_.data() + at, u_im_.data() + at};
    const double sum = PowerSum(factors, tables_.v_re.data() + base + at, tables_.v_im.data() + base + at,
                                tables_.h_re.data() + base + at, tables_.h_im.data() + base + at, angles,
                                power_factor[f]);
    const double mean = sum / static_cast<double>(angles);
    if (f == 0 || mean < lowest) lowest = mean;
  }
  return lowest;
}

}  // namespace sv
