#pragma once

#include <memory>

#include <QFont>
#include <QList>
#include <QString>

#include "platform/LienzoImpresion.h"

class QPrinter;

/// A canvas that draws nothing and records every call, for tests. It measures text as the
/// PDF printer does, so recorded positions are where a printout puts them. The paper starts
/// as A4 portrait, one copy, "Arial" 10.
class LienzoGrabado : public LienzoImpresion
{
public:
    /// One call, with the font in force when it was made.
    struct Llamada
    {
        QString operacion; // the member's name: "Texto", "Linea", "PonerCopias", ...
        QList<double> valores;
        QString texto;
        QString fuente;
        double tamano = 0;
        bool negrita = false;
    };

    LienzoGrabado();
    ~LienzoGrabado() override;

    QString Fuente() const override { return m_fuente.family(); }
    void PonerFuente(const QString& nombre) override;
    double Tamano() const override { return m_fuente.pointSizeF(); }
    void PonerTamano(double puntos) override;
    bool Negrita() const override { return m_fuente.bold(); }
    void PonerNegrita(bool negrita) override;

    double AnchoTexto(const QString& texto) const override;
    double AltoTexto(const QString& texto) const override;

    void Texto(double x, double y, const QString& texto) override;
    void Linea(double x1, double y1, double x2, double y2) override;
    void Cuadro(double x, double y, double ancho, double alto) override;
    void Elipse(double x, double y, double ancho, double alto) override;
    bool Imagen(double x, double y, double ancho, double alto, const QImage& imagen) override;

    int AnchoPapel() const override { return m_ancho; }
    bool PonerAnchoPapel(int twips) override;
    int AltoPapel() const override { return m_alto; }
    bool PonerAltoPapel(int twips) override;
    int Orientacion() const override { return m_orientacion; }
    bool PonerOrientacion(int orientacion) override;
    int Copias() const override { return m_copias; }
    bool PonerCopias(int copias) override;

    void FinDocumento() override;

    const QList<Llamada>& Llamadas() const { return m_llamadas; }
    /// The names of the calls made, in order.
    QStringList Operaciones() const;

private:
    void Grabar(const QString& operacion, QList<double> valores, const QString& texto = {});

    std::unique_ptr<QPrinter> m_medidor;
    QFont m_fuente;
    int m_ancho = 11906;
    int m_alto = 16838;
    int m_orientacion = 1;
    int m_copias = 1;
    QList<Llamada> m_llamadas;
};
