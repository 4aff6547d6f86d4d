#pragma once

#include <QString>
#include <QVariantList>

/// `sql` with each `?` replaced by its value written as an SQL literal, for the eyes of a
/// user or an auditor only (statements always run with bound values). Secret values appear
/// as '***'.
QString TextoConValores(const QString& sql, const QVariantList& valores);
