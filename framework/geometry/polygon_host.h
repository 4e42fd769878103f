#pragma once
// Archi_polygon and the host's geometry library: conversion to and from the library's
// polygon record, the library's union, contour resize, edge offset, intersection and
// difference, and what rests on them (the full validity check, the collection's merge).
// The members are declared with their classes; this header brings the record along.

#include "framework/geometry/poly_collection.h"
#include "framework/geometry/polygon.h"
#include "host/lib/geometry.h"
