#pragma once

#include <QString>
#include <QVariantList>

/// `sql` with each `?` replaced by its value written as an SQL literal, for the eyes of a
/// user or an auditor only (statements always run with bound values). Secret values appear
/// as '***'.
QString TextoConValores(const QString& sql, const QVariantList& valores);

/// The same, cut to at most `maximo` characters and marked as cut when longer; a long value
/// is never written out whole, so a huge one costs nothing here.
QString TextoConValoresCortado(const QString& sql, const QVariantList& valores, qsizetype maximo);
