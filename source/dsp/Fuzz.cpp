/*
 * Builds the fuzz circuit's input-network coefficients and clears its state. updateNetwork
 * evaluates, for each of the six taps, a quadratic in the smoothed term fs, scaled by the circuit
 * rate c. From these it derives the normaliser, the feedback weights and the numerator weights
 * that processSample reads. processSample calls it only when fs or gs differs from the pair it
 * last used. reset zeroes every filter history and invalidates that pair, so the next sample
 * recomputes the coefficients.
 */
#include "dsp/Fuzz.h"

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"

namespace scorchwire {

namespace {

// Input network: P_k(fs) = (q2 fs + q1) fs + q0, k = 0 normalises.
constexpr double kQ2[6] = {-6.250673553311089e-05, 6.227999973871504e-05, 0.00012138357938059679,
                           -0.00012093757772708877, -5.887910288327219e-05, 5.865983702416001e-05};
constexpr double kQ1[6] = {5.859678684923507e-05, -5.8311165531848e-05, -0.00011370056159487569,
                           0.00011313678537064472, 5.5106033781426906e-05, -5.4827878874583016e-05};
constexpr double kQ0[6] = {3.913371463140153e-06, -3.96540299899099e-06, -7.689652585264858e-06,
                           7.794140641466314e-06, 3.776281122124685e-06, -3.828737642475307e-06};
constexpr double kK = 2.44402781742033e-9;
// kK times the binomial weights 5, 10, 10, 5, 1 of the feedback terms.
constexpr double kKB[6] = {0.0, 1.22201390871017e-8, 2.44402781742033e-8, 2.44402781742033e-8,
                           1.22201390871017e-8, 2.44402781742033e-9};

// Numerator terms: alpha_k = a1 gs + a0, beta_k = b1 gs + b0, gamma_k = c1 gs + c0.
constexpr double kA1[6] = {-2.2303869580222512e-08, 2.2301546335914067e-08, 4.460773916044485e-08,
                           -4.460309267182796e-08, -2.2303869580222512e-08, 2.2301546335914067e-08};
constexpr double kA0[6] = {2.2303869580222512e-08, -2.2301546335914067e-08, -4.460773916044485e-08,
                           4.460309267182796e-08, 2.2303869580222512e-08, -2.2301546335914067e-08};
constexpr double kB1[6] = {4.982431811236389e-13, -4.940361159745746e-13, -1.0049004925454043e-12,
                           9.964863622472758e-13, 5.066573114217674e-13, -5.024502462727031e-13};
constexpr double kB0[6] = {-4.982431811236389e-13, 4.940361159745746e-13, 1.0049004925454043e-12,
                           -9.964863622472758e-13, -5.066573114217674e-13, 5.024502462727031e-13};
constexpr double kC1[6] = {7.487049654421276e-15, -1.1694114803485515e-14, -6.5599690107140644e-15,
                           1.4974099308842536e-14, -9.270806437071966e-16, -3.2799845053570437e-15};
constexpr double kC0[6] = {-7.487049654421276e-15, 1.1694114803485515e-14, 6.5599690107140644e-15,
                           -1.4974099308842536e-14, 9.270806437071966e-16, 3.2799845053570437e-15};
} // namespace

void Fuzz::reset()
{
    c = kDesignRate;
    fs = 0.0;
    gs = 0.0;
    for (double& past : v)
        past = 0.0;
    bPrev = 0.0;
    dPrev = 0.0;
    // Stage{} and Coupling{} take their zero member initialisers.
    for (Stage& stage : stages)
        stage = Stage{};
    for (Coupling& coupling : couplings)
        coupling = Coupling{};
    outPrev = 0.0;
    // NaN compares unequal to any fs, so the first sample after reset recomputes the network
    // instead of reading stale coefficients.
    networkFs = std::numeric_limits<double>::quiet_NaN();
}

void Fuzz::process(float* buffer, int n)
{
    for (int i = 0; i < n; ++i)
        buffer[i] = static_cast<float>(processSample(buffer[i]));
}

void Fuzz::updateNetwork()
{
    double p[kNetworkOrder + 1];
    // Horner form of q2 fs^2 + q1 fs + q0. Right after reset fs is 0, so p[k] is just kQ0[k].
    for (int k = 0; k <= kNetworkOrder; ++k)
        p[k] = (kQ2[k] * fs + kQ1[k]) * fs + kQ0[k];
    // kKB[0] is zero, so the normaliser's constant term is kK itself. processSample multiplies by
    // networkU instead of dividing each sample.
    networkU = 1.0 / (p[0] * c + kK);
    for (int k = 1; k <= kNetworkOrder; ++k)
        feedbackCoefficient[k] = p[k] * c + kKB[k];
    const double w = c * fs;
    for (int k = 0; k <= kNetworkOrder; ++k) {
        const double alpha = kA1[k] * gs + kA0[k];
        const double beta = kB1[k] * gs + kB0[k];
        const double gamma = kC1[k] * gs + kC0[k];
        // The numerator weight is alpha + beta * c * fs + gamma * c * fs^2. At fs = 0, w is 0 and
        // only alpha remains.
        numeratorCoefficient[k] = alpha + (beta + gamma * fs) * w;
    }
    // Records the pair these coefficients belong to, so that processSample skips the polynomials
    // and the division while both controls hold steady.
    networkFs = fs;
    networkGs = gs;
}

} // namespace scorchwire
