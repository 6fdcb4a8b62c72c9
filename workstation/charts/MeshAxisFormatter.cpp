#include "charts/MeshAxisFormatter.h"

#include <QtDataVisualization/QValue3DAxis>
#include "TempChart.h"

#include <algorithm>
#include <cmath>

double MeshAxisFormatter::stepFor(double min, double max, int segments) {
  if (!(max > min) || !std::isfinite(max - min)) return 0;
  // The round step next above a segment count plus one across the range: from the segment count
  // to two more ticks.
  return TCLayout::roundStep((max - min) / (std::max(1, segments) + 1));
}

QList<double> MeshAxisFormatter::ticksFor(double min, double max, int segments) {
  QList<double> out;
  const double step = stepFor(min, max, segments);
  if (step <= 0) return out;
  const double first = std::ceil(min / step - 1e-9) * step;
  for (int k = 0; k <= TCLayout::kMaxTicks; ++k) {
    double t = first + k * step;
    if (!(t <= max + step * 1e-9)) break;
    if (std::abs(t) < step * 1e-6) t = 0;  // not "-0"
    out.append(t);
  }
  return out;
}

QValue3DAxisFormatter* MeshAxisFormatter::createNewInstance() const {
  return new MeshAxisFormatter;
}

void MeshAxisFormatter::recalculate() {
  gridPositions().clear();
  subGridPositions().clear();
  labelPositions().clear();
  labelStrings().clear();
  const QValue3DAxis* a = axis();
  if (a == nullptr) return;
  const double min = a->min(), max = a->max();
  const int segments = a->segmentCount();
  const int decimals = TCLayout::decimalsFor(stepFor(min, max, segments));
  for (double t : ticksFor(min, max, segments)) {
    const float at = float((t - min) / (max - min));
    gridPositions().append(at);
    labelPositions().append(at);
    labelStrings().append(QString::number(t, 'f', decimals));
  }
}
