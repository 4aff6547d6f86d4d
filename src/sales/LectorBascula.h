#pragma once

#include <optional>

#include <QString>

/// How a counter-sale window reads its scale, so its tests can give a stand-in.
class LectorBascula
{
public:
    virtual ~LectorBascula() = default;

    /// One weight as the scale sent it. std::nullopt when the reading ended without a result
    /// (no such port, line settings refused): the caller goes on as when nothing was weighed.
    /// An empty text when it failed after a message, or the scale did not answer in time.
    virtual std::optional<QString> Leer() = 0;
};
