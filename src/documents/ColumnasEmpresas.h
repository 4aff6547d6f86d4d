#pragma once

#include <QList>
#include <QString>

class QTableView;

/// Sizes the party list `grilla` from the registry section `seccion` ("Col<n>" in twips; the
/// width shown when unset or unreadable) and hides the columns before `primeraVisible`, those in
/// `ocultas` and those narrower than `anchoMinimo` twips.
void AjustarColumnasEmpresas(QTableView& grilla, const QString& seccion, int primeraVisible,
                             int anchoMinimo, const QList<int>& ocultas = {});
