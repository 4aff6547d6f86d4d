#pragma once

#include <QString>

/// Moves every reference to a catalogue record onto its substitute before the record is
/// deleted (installed by the options library through `Servicio<SustitucionReferencias>`;
/// none installed: a catalogue cannot delete through a substitute). `modo` is the mode the
/// substitute dialog was opened in (16 conditions, 17 sellers, 19 routes). It runs inside the
/// caller's unit of work, which then deletes the record: false (a statement failed) dooms it.
class SustitucionReferencias
{
public:
    virtual ~SustitucionReferencias() = default;

    virtual bool MoverReferencias(int modo, const QString& sustituto, const QString& viejo) = 0;
};
