#include "converter/tracing/outline_tracer.h"

#include "converter/tracing/smoothing.h"
#include "converter/tracing/straight_runs.h"
#include "converter/tracing/vertex_adjustment.h"

bool trace_path(OutlineTracer& tracer, const TracePath& path, TraceCurve& curve) {
  const GridPoint* points = path.points.items;
  const size_t count = path.points.count;
  if (!straight_reach(points, count, tracer.reach) || !path_sums_compute(tracer.sums, points, count) ||
      !optimal_polygon(points, tracer.sums, tracer.reach.items, tracer.polygon_work, tracer.vertices) ||
      !adjust_vertices(points, tracer.sums, tracer.vertices, tracer.lines, tracer.corners) ||
      !smooth_polygon(tracer.corners, tracer.settings.alpha_max, curve))
    return false;
  if (!tracer.settings.optimise_curves) return true;
  return optimise_curve(curve, tracer.settings.opt_tolerance, tracer.optimisation_work);
}

void outline_tracer_release(OutlineTracer& tracer) {
  trace_array_release(tracer.reach);
  path_sums_release(tracer.sums);
  polygon_work_release(tracer.polygon_work);
  trace_array_release(tracer.vertices);
  trace_array_release(tracer.lines);
  trace_array_release(tracer.corners);
  optimisation_work_release(tracer.optimisation_work);
}
