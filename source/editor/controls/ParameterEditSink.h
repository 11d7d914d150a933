#pragma once

#include <cstdint>

namespace scorchwire {

/** Where a view writes a parameter value back: the editor, which passes both calls on to the
    edit controller. */
class ParameterEditSink
{
public:
    virtual ~ParameterEditSink() = default;
    /** False when the controller refused the value; no edit is performed then. */
    virtual bool setParamNormalized(int32_t id, double value) = 0;
    virtual void performEdit(int32_t id, double value) = 0;
};

} // namespace scorchwire
