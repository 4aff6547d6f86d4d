#pragma once

#include <functional>

#include <QString>

/// Progress of long work: `hechos` of `total` units done, and what is being done now (may
/// be empty). Logic calls it after each unit; the window that started the work owns the
/// progress bar and moves it. An empty `Avance` is allowed and means nobody is watching.
using Avance = std::function<void(int hechos, int total, const QString& texto)>;
