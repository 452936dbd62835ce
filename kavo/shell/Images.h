// The small pictures of the main window, drawn at run time at the screen's pixel ratio, and
// the program icon from the resources.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace kavo::shell {

QIcon ProgramIcon();
QPixmap CameraImage(qreal ratio);    // 32 x 32, ImFoto
QPixmap DieImage(qreal ratio);       // 32 x 32, IdRnd
QPixmap DisketteImage(qreal ratio);  // 15 x 16, BtGrd
QPixmap PlayImage(qreal ratio);      // 16 x 16, BtAnim while the motion stands
QPixmap PauseImage(qreal ratio);     // 16 x 16, BtAnim while it plays
// 32 x 32: 0 a green right triangle marked with alpha, 1 an olive bar, 2 a magenta
// triangle marked with beta. The upper quarter stays empty: it lies over the frame's edge.
QPixmap PlaneImage(int plane, qreal ratio);

}  // namespace kavo::shell
