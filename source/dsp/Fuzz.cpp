#include "dsp/Fuzz.h"

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"

namespace scorchwire {

namespace {
constexpr double kControlPole = 0.993;
constexpr double kControlStep = 0.007000000000000006; // 1 - kControlPole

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

// Coupling into the first stage.
constexpr double kInputCouplingGain = 1809227167.3649201;
// One-pole low-pass feeding each stage.
constexpr double kLowPassGain = 0.9302847925323914;
constexpr double kLowPassPole = 0.8605695850647829;
// Stage band-pass and bias feedback.
constexpr double kStageA1 = 1.8405051250752198;
constexpr double kStageA2 = 0.8612942439318627;
constexpr double kStageGain = 0.9254498422517706;
constexpr double kBiasGain = 0.0001644092801061577;
constexpr double kBiasPole = 0.9878215348069512;
constexpr double kBiasOffset = 3.571981;
constexpr double kQuiescentOffset = 117.70440740740739;
// DC-blocking high-pass after each stage.
constexpr double kDcBlockGain = 5.5087829629836966e-05;
constexpr double kDcBlockSlope = 452.8207471230518;
constexpr double kDcBlockPole = 0.9955929736296131;

double dcBlock(double l, double lPrev, double outPrev)
{
    return kDcBlockGain * (kDcBlockSlope * l - kDcBlockSlope * lPrev) + kDcBlockPole * outPrev;
}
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
    for (Stage& stage : stages)
        stage = Stage{};
    for (Coupling& coupling : couplings)
        coupling = Coupling{};
    outPrev = 0.0;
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
    for (int k = 0; k <= kNetworkOrder; ++k)
        p[k] = (kQ2[k] * fs + kQ1[k]) * fs + kQ0[k];
    networkU = 1.0 / (p[0] * c + kK);
    for (int k = 1; k <= kNetworkOrder; ++k)
        feedbackCoefficient[k] = p[k] * c + kKB[k];
    const double w = c * fs;
    for (int k = 0; k <= kNetworkOrder; ++k) {
        const double alpha = kA1[k] * gs + kA0[k];
        const double beta = kB1[k] * gs + kB0[k];
        const double gamma = kC1[k] * gs + kC0[k];
        numeratorCoefficient[k] = alpha + (beta + gamma * fs) * w;
    }
    networkFs = fs;
    networkGs = gs;
}

double Fuzz::processSample(double x)
{
    fs = kControlPole * fs + kControlStep * (1.0 - drive);
    gs = kControlPole * gs + kControlStep * (1.0 - gain);

    // Input network.
    if (!(fs == networkFs && gs == networkGs))
        updateNetwork();
    const double u = networkU;
    double feedback = 0.0;
    for (int k = 1; k <= kNetworkOrder; ++k)
        feedback += feedbackCoefficient[k] * v[k - 1];
    const double v0 = x - u * feedback;
    double sum = 0.0;
    for (int k = 0; k <= kNetworkOrder; ++k)
        sum += numeratorCoefficient[k] * (k == 0 ? v0 : v[k - 1]);
    const double b = u * sum;
    for (int k = kNetworkOrder - 1; k > 0; --k)
        v[k] = v[k - 1];
    v[0] = v0;

    double y = kInputCouplingGain * (b + bPrev) - kLowPassPole * dPrev;
    bPrev = b;
    dPrev = y;

    // Three transistor stages, each but the last coupled to the next by a DC block and a low-pass.
    double out = 0.0;
    for (int j = 0; j < kStages; ++j) {
        Stage& st = stages[j];
        const double e = y - kStageA1 * st.e1 - kStageA2 * st.e2;
        const double f = kBiasGain * (st.l1 + st.l2) + kBiasPole * st.f1;
        const double l = fuzzStageCurve.lookup(f - kBiasOffset + kStageGain * (e + 2.0 * st.e1 + st.e2))
                         - kQuiescentOffset;
        const double lPrev = st.l1;
        st.e2 = st.e1;
        st.e1 = e;
        st.f1 = f;
        st.l2 = st.l1;
        st.l1 = l;
        if (j + 1 < kStages) {
            Coupling& cp = couplings[j];
            const double r = dcBlock(l, lPrev, cp.r1);
            y = kLowPassGain * (r + cp.r1) - kLowPassPole * cp.y1;
            cp.r1 = r;
            cp.y1 = y;
        } else {
            out = dcBlock(l, lPrev, outPrev);
            outPrev = out;
        }
    }
    return out;
}

} // namespace scorchwire
