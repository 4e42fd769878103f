// The simulated host's models of the elements beyond slabs, roofs and plain straight walls:
// curved walls (faceted) and walls whose openings the plain model does not cut, columns
// (a box or a faceted cylinder), objects (a box from the placed part's sizes), doors and windows
// (a box in their own frame), and what else a model is made from besides its element.
#pragma once
#include <cstdint>
#include <vector>

#include "host/element_records.h"
#include "hostsim/model3d/model3d.h"

namespace hostsim {
class stored_record;
}

namespace hostsim::model3d {

struct plan_xy {
  double x, y;
};

double story_level_of(int16_t story);

// Adds a face whose loops are turned so that the first agrees with the normal (by its Newell
// normal) and the later ones, its holes, oppose it. points[i - 1] is vertex i of the builder.
void add_oriented_face(mesh_builder& m, const std::vector<vertex>& points,
                       std::vector<std::vector<int32_t>> loops, const vertex& normal,
                       uint16_t material);

// A vertical prism over a plan contour (either turning) from z_bottom to z_top: one side face
// per contour edge, a top and a bottom. smooth marks the edges between side faces soft, as the
// facets of one round surface.
body vertical_prism(const std::vector<plan_xy>& ring, double z_bottom, double z_top, uint16_t side,
                    uint16_t top, uint16_t bottom, bool smooth);

// Marks soft every edge that two of the given faces (polygon indices from 1) share.
void soften_shared_edges(body& b, const std::vector<int32_t>& faces);

// A wall cut into spans along its reference line: curved walls, and straight or trapezoid
// walls with an opening the plain model does not cut. No body for other walls.
std::vector<body> generate_span_wall(element_store& store, const stored_element& wall);
// Whether a straight or trapezoid wall has an opening on it that the plain model does not cut:
// one before the near end, a window below the base, a door or a window from the base through
// the top, a window through the top at the far end. (Overlapping openings stay the plain
// model's: it leaves the later one.)
bool needs_span_model(element_store& store, const stored_element& wall);

// A straight or trapezoid wall's model cut at its ends as its connection polygon is: the end
// corners moved along the side lines to where they meet the joined walls' (the end faces turn).
void mitre_ends(element_store& store, const stored_element& wall, std::vector<body>& bodies);

std::vector<body> generate_column(const stored_element& column);
std::vector<body> generate_object(const stored_element& object);
std::vector<body> generate_opening_box(element_store& store, const stored_element& opening);

// The records besides its own that an element's model is made from: a wall's doors and
// windows and the walls joined to it, a door's or window's owner wall.
std::vector<const stored_record*> model_sources(element_store& store, const stored_element& e);

}  // namespace hostsim::model3d
