#pragma once

namespace qv::task {

// A mutable number a task program can hold as an operand: the interpreter reads its value when the instruction runs.
class XNumber {
public:
    explicit XNumber(double value) : m_number(value) {}
    double get_value() const { return m_number; }
    double set_value(double value) { return m_number = value; }

private:
    double m_number;
};

} // namespace qv::task
