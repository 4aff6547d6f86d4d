#pragma once

#include <QList>
#include <QString>

/// The sort a list grid holds over its loaded rows: keys in the order their columns were
/// first clicked, the first one ordering first.
class OrdenGrilla
{
public:
    struct Llave
    {
        QString campo;
        bool descendente = false;
        bool operator==(const Llave&) const = default;
    };

    /// A header click on the column of field `campo`: added ascending as the last key, then
    /// turned descending in its place, then taken out.
    void Clic(const QString& campo);
    void Limpiar() { m_llaves.clear(); }

    const QList<Llave>& Llaves() const { return m_llaves; }
    bool Vacio() const { return m_llaves.isEmpty(); }
    /// "Ascendente", "Descendente" or empty: the marker of the column of `campo`.
    QString Marca(const QString& campo) const;
    /// "[A] DESC,[B]"; empty without keys.
    QString Texto() const;

private:
    QList<Llave> m_llaves;
};

inline const QString EstiloAscendente = QStringLiteral("Ascendente");
inline const QString EstiloDescendente = QStringLiteral("Descendente");
