#include "dsp/DiodeClipperModel.h"

#include "dsp/CurveTables.h"
#include "dsp/KernelRates.h"

#include <cmath>

namespace scorchwire {

namespace {
constexpr double kSmoothingMs = 4.0;
constexpr double kControlPole = 0.993;
constexpr double kControlStep = 0.007;
// The output network's fixed control and the rate its constants were designed for.
constexpr float kOutputControl = 0.0f;
constexpr double kCircuitRate = kDesignRate;

// Circuit constants, named as in the circuit's discretisation.
constexpr double f = 1.095880362452828;
constexpr double g = -0.14108955456562763;
constexpr double h = -0.7697603331553252;
constexpr double l = 0.804528311900251;
constexpr double m = -0.804528311900251;
constexpr double o = 0.0041454;
constexpr double r0 = 0.05350095357567101;
constexpr double r1 = 0.9023598644364358;
constexpr double w = -0.9999951753867531;
constexpr double A = 1.088435160816422;
constexpr double B = -0.91874796376781;
constexpr double C = 0.91874796376781;
constexpr double Dk = 1.1846463462940695;
constexpr double Ek = -1.6874744750945754;
constexpr double Fk = 0.8433408300428958;
constexpr double G = 2303912060.7361693;
constexpr double Z = 0.0593824228028504;
constexpr double Y = 3.91923990498812e-5;
constexpr double kInputFeedback = 0.000829239653576842;
constexpr double kDiodeSoftness = 3.0;
constexpr double kCouplingA = 1.85360131346578e-9;
constexpr double kCouplingB = 9.26800656732889e-10;
} // namespace

DiodeClipperModel::DiodeClipperModel()
{
    screamSmoother.init(kSmoothingMs, kDesignRate);
}

void DiodeClipperModel::setSmoothingRate(double rate)
{
    screamSmoother.init(kSmoothingMs, rate);
}

void DiodeClipperModel::process(float* buffer, int n)
{
    const float s = static_cast<float>(screamSmoother.step(scream));
    lvl = static_cast<float>(0.45 - 0.2 * scream);
    const double levelDb = static_cast<float>(32.0 * lvl - 20.0);
    const double Lv = std::pow(10.0, 0.05 * levelDb);
    const double t = static_cast<float>(0.3 * s) * kControlStep;
    const double u = kControlStep - kControlStep * kOutputControl;
    const double v = kControlStep * Lv;

    // The circuit state lives in locals for the loop, so that it stays in registers.
    double tau = this->tau, d = this->d, M = this->M, P = this->P, Qp = this->Qp;
    double Vp1 = this->Vp1, Vp2 = this->Vp2, Up = this->Up, Sp = this->Sp;
    double Rp1 = this->Rp1, Rp2 = this->Rp2;
    for (int i = 0; i < n; ++i) {
        const double x = buffer[i];
        tau = kControlPole * tau + t;
        const double X = (500000.0 * tau + 5700.0) * o;
        const double V = x - (Vp2 * h + Vp1 * g) * f;
        const double U = kInputFeedback * Vp1 + m * Vp2 + l * V;
        P = r0 * ((1.0 - X) * Up + (1.0 + X) * U) + r1 * P;
        const double S0 = U * f;
        const double delta = P - S0;
        const double z = std::fabs(delta) / (std::fabs(delta) + kDiodeSoftness);
        const double c = std::fabs(diodeFeedbackCurve.lookup(z));
        const double S = S0 - w * Sp + (delta < 0.0 ? -c : c);
        const double R = (C * S + B * Sp) * A - (Fk * Rp2 + Ek * Rp1) * Dk;
        const double kappa = 0.75 * tau + 0.5;
        const double ae = (kCouplingA * kappa * Rp1 - kCouplingB * kappa * (Rp2 + R)) * G;
        const double ah = clipperOutput(ae);
        M = kControlPole * M + v;
        d = kControlPole * d + u;
        if (!(d == networkD)) {
            networkQq = (Y - Y * d) * kCircuitRate;
            networkJ = 1.0 / (networkQq + Z);
            networkD = d;
        }
        const double qq = networkQq;
        const double j = networkJ;
        const double Q = (qq - Z) * Qp * j + ah;
        buffer[i] = static_cast<float>(Z * M * j * (Qp + Q));
        Qp = Q;
        Vp2 = Vp1;
        Vp1 = V;
        Sp = S;
        Up = U;
        Rp2 = Rp1;
        Rp1 = R;
    }
    this->tau = tau;
    this->d = d;
    this->M = M;
    this->P = P;
    this->Qp = Qp;
    this->Vp1 = Vp1;
    this->Vp2 = Vp2;
    this->Up = Up;
    this->Sp = Sp;
    this->Rp1 = Rp1;
    this->Rp2 = Rp2;
}

} // namespace scorchwire
