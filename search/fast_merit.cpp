// Built with -ffast-math and -fopenmp-simd (search/CMakeLists): glibc then
// declares its vector sin and cos (libmvec), which the loops below call.
#include "search/fast_merit.h"

#include <cmath>

// The loops are compiled twice on x86-64: for AVX2 and for the baseline
// (SSE2); the loader picks the one the processor runs.
#if defined(__x86_64__) && !defined(__clang__)
#define SV_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define SV_VECTOR_CLONES
#endif
// The loops are marked for the vectoriser under g++, which calls libmvec
// from them. clang (the fuzz build, with the sanitizers) vectorises what it
// can by itself; a loop it cannot do under the pragma would be a -Werror.
#if defined(__clang__)
#define SV_SIMD_LOOP
#define SV_SIMD_SUM_LOOP
#else
#define SV_SIMD_LOOP _Pragma("omp simd")
#define SV_SIMD_SUM_LOOP _Pragma("omp simd reduction(+ : sum)")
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

// F = (1 - cos(u kl)) / u + j sin(u kl) / u = (2 sin^2(u kl / 2) + j sin(u kl)) / u,
// the limit (0, kl) at u = 0. Two sines of different arguments: a sine and
// a cosine of one argument would be fused into sincos, which has no vector
// variant, and the loop would stay scalar.
[[gnu::always_inline]] inline void Factor(double u, double kl, double& f_re, double& f_im) {
  const double x = u * kl;
  const double half_sine = std::sin(0.5 * x);
  const double sine = std::sin(x);
  // Selects rather than branches, so that the loop stays vectorised: at
  // u = 0 both sines are 0 and the divisor 1 gives 0 + j (0 + kl).
  const bool zero = u == 0;
  const double divisor = zero ? 1.0 : u;
  f_re = 2 * half_sine * half_sine / divisor;
  f_im = sine / divisor + (zero ? kl : 0.0);
}

SV_VECTOR_CLONES
void GeometryFactors(const double* __restrict cos_theta, const double* __restrict sin_theta,
                     const double* __restrict wave_number, size_t count, FastGeometry g, Factors out) {
  // Locals, so that the vectoriser sees no aliasing.
  const double sa = g.sin_alpha, ca = g.cos_alpha, cm = g.cos_minus, cp = g.cos_plus;
  const double sm = g.sin_minus, sp = g.sin_plus, leg_m = g.leg_m;
  double* __restrict x_re = out.x_re;
  double* __restrict x_im = out.x_im;
  double* __restrict y_re = out.y_re;
  double* __restrict y_im = out.y_im;
  double* __restrict z_re = out.z_re;
  double* __restrict z_im = out.z_im;
  double* __restrict u_re = out.u_re;
  double* __restrict u_im = out.u_im;
  const int n = static_cast<int>(count);
SV_SIMD_LOOP
  for (int i = 0; i < n; ++i) {
    const double ct = cos_theta[i];
    const double st = sin_theta[i];
    const double kl = leg_m * wave_number[i];
    const double p = sa * ct;
    const double q = ca * st;
    double f1_re, f1_im, f2_re, f2_im, f3_re, f3_im, f4_re, f4_im;
    Factor(1 - (cm * q + p), kl, f1_re, f1_im);
    Factor(1 - (cp * q + p), kl, f2_re, f2_im);
    Factor(1 - (cm * q - p), kl, f3_re, f3_im);
    Factor(1 - (cp * q - p), kl, f4_re, f4_im);
    const double a = ct * ca;
    const double b = st * sa;
    x_re[i] = a * (cp * f2_re - cm * f1_re) + b * (f1_re - f2_re);
    x_im[i] = a * (cp * f2_im - cm * f1_im) + b * (f1_im - f2_im);
    y_re[i] = a * (cm * f3_re - cp * f4_re) + b * (f3_re - f4_re);
    y_im[i] = a * (cm * f3_im - cp * f4_im) + b * (f3_im - f4_im);
    z_re[i] = ca * (sm * f1_re - sp * f2_re);
    z_im[i] = ca * (sm * f1_im - sp * f2_im);
    u_re[i] = ca * (sm * f3_re - sp * f4_re);
    u_im[i] = ca * (sm * f3_im - sp * f4_im);
  }
}

// The sum over one frequency's angles of the power ratios.
SV_VECTOR_CLONES
double PowerSum(const ConstFactors f, const double* __restrict v_re, const double* __restrict v_im,
                const double* __restrict h_re, const double* __restrict h_im, size_t count, double power_factor) {
  double sum = 0;
SV_SIMD_SUM_LOOP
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
