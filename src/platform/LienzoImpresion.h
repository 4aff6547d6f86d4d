#pragma once

#include <QString>

class QImage;

/// What a printout draws on: positions and sizes in centimetres from the top left of the
/// printable page, text placed by its top and measured in the current font. Paper sizes are
/// in twips (1440 to the inch). A setting the printer refuses returns false and leaves it.
class LienzoImpresion
{
public:
    virtual ~LienzoImpresion() = default;

    virtual QString Fuente() const = 0;
    virtual void PonerFuente(const QString& nombre) = 0;
    virtual double Tamano() const = 0;
    virtual void PonerTamano(double puntos) = 0;
    virtual bool Negrita() const = 0;
    virtual void PonerNegrita(bool negrita) = 0;

    /// Width and height of `texto` in the current font, in centimetres.
    virtual double AnchoTexto(const QString& texto) const = 0;
    virtual double AltoTexto(const QString& texto) const = 0;

    /// `texto` with its top left corner at (x, y).
    virtual void Texto(double x, double y, const QString& texto) = 0;
    virtual void Linea(double x1, double y1, double x2, double y2) = 0;
    /// Unfilled: what is under it stays visible.
    virtual void Cuadro(double x, double y, double ancho, double alto) = 0;
    virtual void Elipse(double x, double y, double ancho, double alto) = 0;
    /// `imagen` scaled into the box; false for a null picture. The caller reads the file: a
    /// canvas never opens what a format names.
    virtual bool Imagen(double x, double y, double ancho, double alto, const QImage& imagen) = 0;

    virtual int AnchoPapel() const = 0;
    virtual bool PonerAnchoPapel(int twips) = 0;
    virtual int AltoPapel() const = 0;
    virtual bool PonerAltoPapel(int twips) = 0;
    /// 1 portrait, 2 landscape; anything else is refused.
    virtual int Orientacion() const = 0;
    virtual bool PonerOrientacion(int orientacion) = 0;
    /// At least 1; 0 is refused.
    virtual int Copias() const = 0;
    virtual bool PonerCopias(int copias) = 0;

    /// Sends what was drawn; a document with nothing drawn sends nothing.
    virtual void FinDocumento() = 0;
};
