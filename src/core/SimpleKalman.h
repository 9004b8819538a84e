#pragma once

// A one-dimensional Kalman filter that smooths a noisy value step by step.
class SimpleKalman {
public:
    SimpleKalman() = default;
    SimpleKalman(float q, float r) : _q(q), _r(r) {}

    void MeasurementUpdate() {
        const float predicted = _p + _q;
        _k = predicted / (predicted + _r);
        _p = _r * predicted / (predicted + _r);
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
