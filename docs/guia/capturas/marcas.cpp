/*
 * Draws numbered marks over a picture: con_marcas frames every marked part first, then paints a
 * filled disc with the number at the point centro_del_numero gives for the mark's side. All
 * positions are in the picture's own pixels.
 */
#include "marcas.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace kestravo::guia {

namespace {

// The guide's own colour for what it adds to a picture: not a colour of the window's.
const QColor kColor(0xd9, 0x48, 0x0f);
constexpr int kDiametro = 20;
constexpr int kSeparacion = 4;

// With a part whose left edge is at x = 100, izquierda gives 100 - 4 - 10 = 86, so the disc spans
// 76 to 96 and stays 4 pixels clear. arriba_derecha instead lets the disc reach 2 pixels below the
// part's top edge.
QPoint centro_del_numero(const QRect& parte, Lado lado) {
    const int radio = kDiametro / 2;
    switch (lado) {
        case Lado::izquierda: return {parte.left() - kSeparacion - radio, parte.center().y()};
        case Lado::derecha: return {parte.right() + kSeparacion + radio, parte.center().y()};
        case Lado::dentro_derecha: return {parte.right() - kSeparacion - radio, parte.center().y()};
        case Lado::arriba_derecha: return {parte.right() - radio, parte.top() - radio + 2};
    }
    return parte.center();
}

}  // namespace

QImage con_marcas(QImage captura, std::span<const Marca> marcas) {
    captura = captura.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&captura);
    p.setRenderHint(QPainter::Antialiasing);
    QFont fuente("Arial", 9, QFont::Bold);
    p.setFont(fuente);
    for (const Marca& m : marcas) {
        p.setPen(QPen(kColor, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(m.parte).adjusted(-1, -1, 1, 1), 3, 3);
    }
    // The numbers over every frame, so that none is crossed by another's line.
    for (const Marca& m : marcas) {
        const QPoint c = centro_del_numero(m.parte, m.lado);
        const QRect circulo(c.x() - kDiametro / 2, c.y() - kDiametro / 2, kDiametro, kDiametro);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(kColor);
        p.drawEllipse(circulo);
        p.setPen(Qt::white);
        p.drawText(circulo, Qt::AlignCenter, QString::number(m.numero));
    }
    // The painter has to let go of the image before it is returned.
    p.end();
    return captura;
}

}  // namespace kestravo::guia
