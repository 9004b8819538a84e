#pragma once

// A one-dimensional Kalman filter that smooths a noisy value step by step.
class SimpleKalman {
public:
    SimpleKalman() = default;
    SimpleKalman(float q, float r) : _q(q), _r(r) {}

    void MeasurementUpdate() {
        const float predicted = _p + _q;
        const float total = predicted + _r;
        if (total == 0.0f) {
            // No noise anywhere: the measurement is exact, so take it as it is.
            _k = 1.0f;
            _p = 0.0f;
            return;
        }
        _k = predicted / total;
        _p = _r * predicted / total;
    }

    float Update(float measurement) {
        MeasurementUpdate();
        Last = Last + (measurement - Last) * _k;
        return Last;
    }

    float Gain() const { return _k; }

    float Last = 0.0f;

private:
    float _q = 0.000001f;
    float _r = 0.01f;
    float _p = 1.0f;
    float _k = 0.0f;
};
