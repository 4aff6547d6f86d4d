#pragma once

#include <memory>

#include <QFont>
#include <QPainter>
#include <QPrinter>

#include "platform/LienzoImpresion.h"

/// The canvas of a real printout: QPainter on a QPrinter, either a CUPS queue by name or a
/// PDF file. The painter starts with the first drawing, so the paper, orientation and copies
/// set before it apply to the whole document.
class LienzoImpresora : public LienzoImpresion
{
public:
    /// On the queue `impresora`; the system's default when empty.
    static std::unique_ptr<LienzoImpresora> EnCola(const QString& impresora);
    /// Into the PDF file `ruta`.
    static std::unique_ptr<LienzoImpresora> EnPdf(const QString& ruta);
    ~LienzoImpresora() override;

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

    int AnchoPapel() const override;
    bool PonerAnchoPapel(int twips) override;
    int AltoPapel() const override;
    bool PonerAltoPapel(int twips) override;
    int Orientacion() const override;
    bool PonerOrientacion(int orientacion) override;
    int Copias() const override;
    bool PonerCopias(int copias) override;

    void FinDocumento() override;

    QPrinter& Impresora() { return *m_impresora; }

private:
    LienzoImpresora();
    /// The painter, started on the first drawing; nullptr when the printer cannot start.
    QPainter* Pintor();
    double Puntos(double centimetros) const;
    bool PonerPapel(double anchoTwips, double altoTwips);

    std::unique_ptr<QPrinter> m_impresora;
    QPainter m_pintor;
    QFont m_fuente;
    bool m_fallido = false;
};
