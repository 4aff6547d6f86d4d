#pragma once

#include <optional>

#include <termios.h>

#include <QByteArray>
#include <QString>

/// A failure as the system gave it: errno's number and its text.
struct ErrorSistema
{
    int numero = 0;
    QString descripcion;
};

/// The failure of errno's number `numero`, with the system's text for it.
ErrorSistema ErrorDeSistema(int numero);

enum class Paridad
{
    Ninguna,
    Par,
    Impar,
    Marca,
    Espacio,
};

/// Line settings of a serial port; no flow control is ever used.
struct AjustesLinea
{
    int baudios = 9600;
    int bitsDatos = 8;  // 5 to 8
    int bitsParada = 1; // 1 or 2
    Paridad paridad = Paridad::Ninguna;
};

enum class AperturaLinea
{
    Abierta,
    NoExiste,          // no such device, or no port behind it
    AjustesRechazados, // a baud rate, size or stop bits the line cannot take
    Fallida,           // it exists but could not be opened or set: see `Error()`
};

/// `actual` made raw with `ajustes` and no flow control, as `LineaSerie::Abrir` sets a line
/// (valid `ajustes` only).
termios ModoDeLinea(const termios& actual, const AjustesLinea& ajustes);

/// A serial line through termios: opened on an existing device (never created), raw, with
/// the given settings and no flow control; reads never block. Closed by its destructor.
class LineaSerie
{
public:
    LineaSerie() = default;
    ~LineaSerie();

    LineaSerie(const LineaSerie&) = delete;
    LineaSerie& operator=(const LineaSerie&) = delete;

    /// Whether termios can set `ajustes` (checked before any device is touched).
    static bool AjustesValidos(const AjustesLinea& ajustes);

    /// Closes what was open, then opens `dispositivo` with `ajustes`. Input that arrived
    /// before the opening is discarded.
    AperturaLinea Abrir(const QString& dispositivo, const AjustesLinea& ajustes);
    bool Abierta() const { return m_descriptor >= 0; }
    /// Counts every successful opening, so a caller sees that the line was closed and opened
    /// again behind its back.
    quint64 Aperturas() const { return m_aperturas; }

    /// Sends every byte of `datos`; false with `Error()` set when it could not.
    bool Escribir(const QByteArray& datos);
    /// What has arrived since the last read (possibly nothing); std::nullopt with `Error()`
    /// set when the line is closed or the read failed.
    std::optional<QByteArray> Leer();
    /// Waits up to `milisegundos` for input to arrive; false when none came.
    bool Esperar(int milisegundos);
    void Cerrar();

    const ErrorSistema& Error() const { return m_error; }

private:
    void Fallo(int numero);

    int m_descriptor = -1;
    quint64 m_aperturas = 0;
    ErrorSistema m_error;
};
