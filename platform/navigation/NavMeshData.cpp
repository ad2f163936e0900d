/*
 * Stores a walkable surface as polygons, treated as convex throughout, and answers location,
 * nearest-point, path and line queries on it. Build must run first: it copies in the polygons,
 * links those that share an edge, numbers the connected islands and sets up a grid seen from above
 * that narrows down point lookups. A path query finds the start polygon, snaps the end to the
 * start's island, searches polygon to polygon for a corridor and then pulls a string through it to
 * get the corners. The const searches still write to shared scratch (stamps, nodes, heap,
 * corridor), so two of them must not run at the same time on one object.
 */
#include "platform/navigation/NavMeshData.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Engine {

namespace {

// Seen from above with x to the right and z up the page: positive when b lies to the left of a.
inline float Cross2(float ax, float az, float bx, float bz) {
    return ax * bz - az * bx;
}
// Twice the signed area of the triangle seen from above: positive when c lies left of the line
// from a to b. With a = (0,0), b = (1,0) and c = (0,1) in x and z it gives 1; swapping b and c
// gives -1.
inline float TriArea2(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Cross2(b.x - a.x, b.z - a.z, c.x - a.x, c.z - a.z);
}
// Ignores height. The limit is on the squared distance, so points closer than 1e-5 metres count as
// the same.
inline bool SameXZ(const Vector3& a, const Vector3& b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz < 1e-10f;
}
inline float DistXZ(float ax, float az, float bx, float bz) {
    return std::sqrt((ax - bx) * (ax - bx) + (az - bz) * (az - bz));
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The grid cell of a coordinate, clamped before the conversion so a far-off point cannot overflow it.
int CellOf(float v, float min, float cell, int count) {
    // The result runs from -1 to count, so both ends mean "outside the grid" and callers must test
    // or clamp it before indexing. With min 0, cell 2 and count 10, v = -0.5 gives -1 and v = 1e20
    // gives 10. Clamping does not remove a not-a-number, which is why callers check Finite before
    // they get here.
    float c = std::floor((v - min) / cell);
    return static_cast<int>(std::clamp(c, -1.0f, static_cast<float>(count)));
}

// Measures in all three dimensions, so a sloped edge is handled by its true length. A segment of
// almost no length would divide by zero, so t stays 0 and the answer is a.
Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    float t = len2 > 1e-12f ? Vector3::Dot(p - a, ab) / len2 : 0;
    return a + ab * std::clamp(t, 0.0f, 1.0f);
}

} // namespace

// heightTris runs parallel to polys by the input index, while neighbours and islands use the index
// in polys_. The two drift apart as soon as an input polygon is dropped, so pi and self must not
// be mixed up.
void NavMeshData::Build(std::vector<Vector3> verts, const std::vector<std::vector<int>>& polys,
                        const std::vector<std::vector<Vector3>>& heightTris) {
    verts_ = std::move(verts);
    polyVerts_.clear();
    detailTris_.clear();
    polys_.clear();
    std::unordered_map<uint64_t, std::pair<int32_t, int32_t>> edges; // vertex pair -> polygon, edge

    for (size_t pi = 0; pi < polys.size(); ++pi) {
        std::vector<int> idx;
        // Indices that point outside the vertex list are left out one by one; the polygon survives
        // if three or more remain.
        for (int v : polys[pi])
            if (v >= 0 && static_cast<size_t>(v) < verts_.size()) idx.push_back(v);
        if (idx.size() < 3 || idx.size() > kMaxPolyVerts) continue;
        float area = 0;
        for (size_t i = 0; i < idx.size(); ++i) {
            const Vector3& a = verts_[static_cast<size_t>(idx[i])];
            const Vector3& b = verts_[static_cast<size_t>(idx[(i + 1) % idx.size()])];
            // The shoelace sum gives twice the signed area: a unit square comes to 2 or -2
            // depending on its winding. Slivers near zero are dropped below because they have no
            // usable inside.
            area += Cross2(a.x, a.z, b.x, b.z);
        }
        if (std::fabs(area) < 1e-8f) continue;
        // From here on each stored polygon winds counter-clockwise, with its inside to the left of
        // every edge. ContainsXZ, TotalArea, StringPull and Raycast all depend on that sign.
        if (area < 0) std::reverse(idx.begin(), idx.end());

        Poly p;
        p.firstVert = static_cast<uint32_t>(polyVerts_.size());
        p.vertCount = static_cast<uint8_t>(idx.size());
        // Edge i runs from vertex i to vertex i + 1, wrapping at the end, and -1 marks an edge
        // with nothing joined across it.
        std::fill(std::begin(p.neighbours), std::end(p.neighbours), -1);
        p.minX = p.minZ = kInfinity;
        p.maxX = p.maxZ = -kInfinity;
        Vector3 sum;
        for (int v : idx) {
            polyVerts_.push_back(static_cast<uint32_t>(v));
            const Vector3& q = verts_[static_cast<size_t>(v)];
            sum += q;
            p.minX = std::min(p.minX, q.x);
            p.maxX = std::max(p.maxX, q.x);
            p.minZ = std::min(p.minZ, q.z);
            p.maxZ = std::max(p.maxZ, q.z);
        }
        p.center = sum / static_cast<float>(idx.size());

        // Counted in triangles, not corners: detailTris_ keeps three points per triangle, so
        // HeightAt multiplies by three.
        p.firstTri = static_cast<uint32_t>(detailTris_.size() / 3);
        const std::vector<Vector3>* tris = pi < heightTris.size() ? &heightTris[pi] : nullptr;
        if (tris && tris->size() >= 3) {
            // Copies whole triangles only; a list of 7 points yields two triangles and the last
            // point is ignored.
            for (size_t t = 0; t + 2 < tris->size(); t += 3)
                detailTris_.insert(detailTris_.end(), tris->begin() + static_cast<std::ptrdiff_t>(t),
                                   tris->begin() + static_cast<std::ptrdiff_t>(t + 3));
        } else {
            // Without height detail the polygon is cut into a fan from its first vertex: five
            // vertices give (0,1,2), (0,2,3) and (0,3,4).
            for (size_t i = 1; i + 1 < idx.size(); ++i) {
                detailTris_.push_back(verts_[static_cast<size_t>(idx[0])]);
                detailTris_.push_back(verts_[static_cast<size_t>(idx[i])]);
                detailTris_.push_back(verts_[static_cast<size_t>(idx[i + 1])]);
            }
        }
        p.triCount = static_cast<uint16_t>(detailTris_.size() / 3 - p.firstTri);

        // Neighbours: two polygons that list the same two vertices share that edge.
        auto self = static_cast<int32_t>(polys_.size());
        for (size_t i = 0; i < idx.size(); ++i) {
            auto a = static_cast<uint32_t>(idx[i]), b = static_cast<uint32_t>(idx[(i + 1) % idx.size()]);
            // The smaller index goes in the high half, so an edge gets the same key from both
            // sides: 7 to 3 and 3 to 7 both become 3 in the high half and 7 in the low one.
            uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
            auto [it, fresh] = edges.try_emplace(key, self, static_cast<int32_t>(i));
            // An edge that one polygon lists twice must not join it to itself. The polygon is also
            // not in polys_ yet, so looking up self here would read past the end.
            if (!fresh && it->second.first >= 0 && it->second.first != self) {
                Poly& other = polys_[static_cast<size_t>(it->second.first)];
                other.neighbours[it->second.second] = self;
                p.neighbours[i] = it->second.first;
                it->second.first = -1; // a third polygon on one edge is not joined
            }
        }
        polys_.push_back(p);
    }

    // Islands, so that an unreachable end is known before any search.
    for (Poly& p : polys_)
        p.island = -1;
    islands_ = 0;
    std::vector<int32_t> stack;
    for (size_t i = 0; i < polys_.size(); ++i) {
        if (polys_[i].island >= 0) continue;
        // Marked when pushed rather than when popped, so no polygon gets onto the stack twice.
        polys_[i].island = islands_;
        stack.push_back(static_cast<int32_t>(i));
        while (!stack.empty()) {
            const Poly& p = polys_[static_cast<size_t>(stack.back())];
            stack.pop_back();
            for (int e = 0; e < p.vertCount; ++e) {
                int32_t n = p.neighbours[e];
                if (n >= 0 && polys_[static_cast<size_t>(n)].island < 0) {
                    polys_[static_cast<size_t>(n)].island = islands_;
                    stack.push_back(n);
                }
            }
        }
        ++islands_;
    }

    nodes_.assign(polys_.size(), Node{});
    // A polygon counts as seen only when its mark equals the current stamp_. Raising stamp_ by one
    // therefore forgets all earlier marks without clearing the array for each search.
    seen_.assign(polys_.size(), 0);
    stamp_ = 0;
    BuildGrid();
}

// Packs the cell lists into one array in three passes: count the entries per cell, turn the counts
// into start offsets, then fill. A polygon is listed in each cell its bounds touch, so a lookup
// needs just the point's own cell, but a search over several cells meets the same polygon more
// than once.
void NavMeshData::BuildGrid() {
    cellStart_.clear();
    cellPolys_.clear();
    gridW_ = gridH_ = 0;
    if (polys_.empty()) return;
    float minX = kInfinity, minZ = kInfinity, maxX = -kInfinity, maxZ = -kInfinity;
    for (const Poly& p : polys_) {
        minX = std::min(minX, p.minX);
        minZ = std::min(minZ, p.minZ);
        maxX = std::max(maxX, p.maxX);
        maxZ = std::max(maxZ, p.maxZ);
    }
    // About one polygon a cell, within sensible sizes.
    float extent = std::max(maxX - minX, 1e-3f) * std::max(maxZ - minZ, 1e-3f);
    // 100 polygons over 40 by 40 metres give sqrt(1600 / 100), a cell of 4 metres. The limits keep
    // tiny polygons from producing a huge grid and a few large ones from producing overly coarse
    // cells.
    gridCell_ = std::clamp(std::sqrt(extent / static_cast<float>(polys_.size())), 0.5f, 8.0f);
    gridMinX_ = minX;
    gridMinZ_ = minZ;
    gridW_ = std::max(1, static_cast<int>(std::ceil((maxX - minX) / gridCell_)));
    gridH_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / gridCell_)));
    // A polygon that touches the far border can divide to exactly gridW_ or gridH_; the clamp puts
    // it in the last cell. Both passes must use this same range, or the fill would overrun the
    // space counted for a cell.
    auto cellRange = [&](const Poly& p, int& x0, int& z0, int& x1, int& z1) {
        x0 = std::clamp(static_cast<int>((p.minX - gridMinX_) / gridCell_), 0, gridW_ - 1);
        x1 = std::clamp(static_cast<int>((p.maxX - gridMinX_) / gridCell_), 0, gridW_ - 1);
        z0 = std::clamp(static_cast<int>((p.minZ - gridMinZ_) / gridCell_), 0, gridH_ - 1);
        z1 = std::clamp(static_cast<int>((p.maxZ - gridMinZ_) / gridCell_), 0, gridH_ - 1);
    };
    // The one extra entry makes the last start offset the total, so cell + 1 can be read for the
    // last cell too.
    std::vector<uint32_t> counts(static_cast<size_t>(gridW_ * gridH_) + 1, 0);
    for (const Poly& p : polys_) {
        int x0, z0, x1, z1;
        cellRange(p, x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                ++counts[static_cast<size_t>(z * gridW_ + x)];
    }
    cellStart_.assign(counts.size(), 0);
    // Counts of 2, 0, 1 become starts 0, 2, 2, 3: the entries of cell c lie from its start up to
    // the start of c + 1, and an empty cell has equal ones.
    for (size_t i = 1; i < counts.size(); ++i)
        cellStart_[i] = cellStart_[i - 1] + counts[i - 1];
    cellPolys_.assign(cellStart_.back(), -1);
    // A write position per cell, kept apart from cellStart_ so the offsets stay intact while the
    // lists fill.
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < polys_.size(); ++i) {
        int x0, z0, x1, z1;
        cellRange(polys_[i], x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                cellPolys_[fill[static_cast<size_t>(z * gridW_ + x)]++] = static_cast<int32_t>(i);
    }
}

// Area as seen from above, so a slope counts by its footprint. The common winding makes each
// polygon's share positive.
float NavMeshData::TotalArea() const {
    float total = 0;
    for (int i = 0; i < PolyCount(); ++i) {
        const Poly& p = polys_[static_cast<size_t>(i)];
        for (int v = 0; v < p.vertCount; ++v) {
            Vector3 a = PolyVertex(i, v), b = PolyVertex(i, (v + 1) % p.vertCount);
            total += Cross2(a.x, a.z, b.x, b.z) * 0.5f;
        }
    }
    return total;
}

bool NavMeshData::ContainsXZ(int poly, float x, float z, float tolerance) const {
    const Poly& p = polys_[static_cast<size_t>(poly)];
    if (x < p.minX - tolerance || x > p.maxX + tolerance || z < p.minZ - tolerance || z > p.maxZ + tolerance)
        return false;
    for (int i = 0; i < p.vertCount; ++i) {
        Vector3 a = PolyVertex(poly, i), b = PolyVertex(poly, (i + 1) % p.vertCount);
        float ex = b.x - a.x, ez = b.z - a.z;
        float len = std::sqrt(ex * ex + ez * ez);
        // The cross product is the edge length times the distance from the edge line, so scaling
        // the tolerance by the length keeps it in metres. For a 2 metre edge and a tolerance of
        // 0.01, a point 0.005 outside gives -0.01, which is above -0.02 and passes.
        if (Cross2(ex, ez, x - a.x, z - a.z) < -tolerance * len) return false;
    }
    return true;
}

float NavMeshData::HeightAt(int poly, float x, float z) const {
    const Poly& p = polys_[static_cast<size_t>(poly)];
    // The centre height remains the answer if the polygon has no triangle with area seen from
    // above.
    float bestInside = -kInfinity, bestY = p.center.y;
    for (uint32_t t = p.firstTri; t < p.firstTri + p.triCount; ++t) {
        const Vector3& a = detailTris_[t * 3];
        const Vector3& b = detailTris_[t * 3 + 1];
        const Vector3& c = detailTris_[t * 3 + 2];
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-12f) continue;
        // u, v and w are the weights of corners a, b and c. They add up to 1 and are all
        // non-negative inside the triangle; a negative one tells how far outside the point is.
        float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        float w = 1 - u - v;
        // The triangle the point is most inside of; just outside the polygon that one's plane goes on.
        float inside = std::min({u, v, w});
        if (inside > bestInside) {
            bestInside = inside;
            bestY = u * a.y + v * b.y + w * c.y;
        }
    }
    return bestY;
}

// A point over or under the polygon is moved straight up or down onto the surface, even if a
// sloped part would be nearer in a direct line. Otherwise the nearest boundary point is taken.
Vector3 NavMeshData::ClosestPointOnPoly(int poly, const Vector3& q) const {
    if (ContainsXZ(poly, q.x, q.z)) return {q.x, HeightAt(poly, q.x, q.z), q.z};
    const Poly& p = polys_[static_cast<size_t>(poly)];
    Vector3 best = p.center;
    float bestD = kInfinity;
    for (int i = 0; i < p.vertCount; ++i) {
        Vector3 c = ClosestOnSegment(q, PolyVertex(poly, i), PolyVertex(poly, (i + 1) % p.vertCount));
        float d = (c - q).SqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    // The edge point's height was interpolated between two polygon vertices; the detail triangles
    // follow the floor more closely.
    best.y = HeightAt(poly, best.x, best.z);
    return best;
}

// Returns -1 when no polygon lies over or under the point. A hint saves the grid lookup and also
// favours the current floor where several overlap.
int NavMeshData::Locate(const Vector3& q, int hint) const {
    if (polys_.empty()) return -1;
    // An agent walking the floor stays in its polygon or steps into a neighbour.
    constexpr float kSameFloor = 1.0f; // metres between the point and the surface under it
    if (hint >= 0 && hint < PolyCount()) {
        if (ContainsXZ(hint, q.x, q.z) && std::fabs(HeightAt(hint, q.x, q.z) - q.y) < kSameFloor) return hint;
        const Poly& h = polys_[static_cast<size_t>(hint)];
        for (int e = 0; e < h.vertCount; ++e) {
            int n = h.neighbours[e];
            if (n >= 0 && ContainsXZ(n, q.x, q.z) && std::fabs(HeightAt(n, q.x, q.z) - q.y) < kSameFloor)
                return n;
        }
    }
    if (!Finite(q)) return -1;
    int cx = CellOf(q.x, gridMinX_, gridCell_, gridW_);
    int cz = CellOf(q.z, gridMinZ_, gridCell_, gridH_);
    if (cx < 0 || cz < 0 || cx >= gridW_ || cz >= gridH_) return -1;
    // With floors stacked above each other, the one nearest in height wins: a point 0.4 above one
    // floor and 2.6 below another gets the lower. The gap itself has no limit here, so callers
    // that care must check it, as Raycast does.
    int best = -1;
    float bestDy = kInfinity;
    auto cell = static_cast<size_t>(cz * gridW_ + cx);
    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
        int pi = cellPolys_[k];
        if (!ContainsXZ(pi, q.x, q.z)) continue;
        float dy = std::fabs(HeightAt(pi, q.x, q.z) - q.y);
        if (dy < bestDy) {
            bestDy = dy;
            best = pi;
        }
    }
    return best;
}

// Searches the grid in growing square rings around the point. A negative island accepts any;
// otherwise polygons of other islands are passed over. Writing the distance test as a negation
// also turns away a not-a-number.
NavMeshHit NavMeshData::FindNearest(const Vector3& q, float maxDistance, int island) const {
    NavMeshHit out;
    if (polys_.empty() || !(maxDistance >= 0) || !Finite(q)) return out;
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    int cx = std::clamp(CellOf(q.x, gridMinX_, gridCell_, gridW_), 0, gridW_ - 1);
    int cz = std::clamp(CellOf(q.z, gridMinZ_, gridCell_, gridH_), 0, gridH_ - 1);
    // The limit shrinks to the best distance found so far and ends the ring loop early. With 4
    // metre cells and a best of 6, ring 2 is still searched (4 is not above 6) but ring 3 is not
    // (8 is).
    float bestD = maxDistance;
    int maxRing = std::max(gridW_, gridH_);
    for (int r = 0; r <= maxRing; ++r) {
        // Every cell of ring r is at least r - 1 cells away from the point across the ground.
        if (r > 1 && static_cast<float>(r - 1) * gridCell_ > bestD) break;
        for (int z = cz - r; z <= cz + r; ++z) {
            if (z < 0 || z >= gridH_) continue;
            bool edgeRow = z == cz - r || z == cz + r;
            // Top and bottom rows visit each cell; the rows between jump from the left column
            // straight to the right one, since the cells inside belong to earlier rings.
            for (int x = cx - r; x <= cx + r; x += (edgeRow ? 1 : 2 * r)) {
                if (x >= 0 && x < gridW_) {
                    auto cell = static_cast<size_t>(z * gridW_ + x);
                    for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                        int pi = cellPolys_[k];
                        if (seen_[static_cast<size_t>(pi)] == stamp_) continue;
                        seen_[static_cast<size_t>(pi)] = stamp_;
                        const Poly& p = polys_[static_cast<size_t>(pi)];
                        if (island >= 0 && p.island != island) continue;
                        // Cheap reject on the bounds seen from above.
                        float dx = std::max({p.minX - q.x, 0.0f, q.x - p.maxX});
                        float dz = std::max({p.minZ - q.z, 0.0f, q.z - p.maxZ});
                        // The distance across the ground can't exceed the full distance, so this
                        // never drops a polygon that could win.
                        if (dx * dx + dz * dz > bestD * bestD) continue;
                        Vector3 c = ClosestPointOnPoly(pi, q);
                        float d = Vector3::Distance(c, q);
                        // Equality counts, so a surface exactly at maxDistance, or at distance 0
                        // with a maximum of 0, is still a hit.
                        if (d <= bestD) {
                            bestD = d;
                            out = {c, d, pi, true};
                        }
                    }
                }
                if (r == 0) break;
            }
        }
    }
    return out;
}

// StringPull asks this only for consecutive corridor polygons, which the search reached through a
// neighbour link, so an edge is found there.
int NavMeshData::EdgeTo(int poly, int neighbour) const {
    const Poly& p = polys_[static_cast<size_t>(poly)];
    for (int e = 0; e < p.vertCount; ++e)
        if (p.neighbours[e] == neighbour) return e;
    return -1;
}

bool NavMeshData::FindCorridor(int startPoly, const Vector3& start, int endPoly, const Vector3& end) const {
    corridor_.clear();
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        for (Node& n : nodes_)
            n.stamp = 0;
        stamp_ = 1;
    }
    // The standard heap functions keep the largest item in front; comparing with "greater" brings
    // the lowest estimate there instead.
    auto cmp = [](const HeapItem& a, const HeapItem& b) { return a.f > b.f; };
    heap_.clear();
    Node& s = nodes_[static_cast<size_t>(startPoly)];
    s = {0, Vector3::Distance(start, end), start, -1, stamp_, false};
    heap_.push_back({s.f, startPoly});
    bool found = false;
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), cmp);
        HeapItem item = heap_.back();
        heap_.pop_back();
        Node& cur = nodes_[static_cast<size_t>(item.poly)];
        if (cur.closed || item.f > cur.f) continue; // a stale entry
        cur.closed = true;
        // The search ends when the end polygon is taken off the heap, not when it is first
        // reached, because a cheaper way in may still turn up before that.
        if (item.poly == endPoly) {
            found = true;
            break;
        }
        const Poly& p = polys_[static_cast<size_t>(item.poly)];
        for (int e = 0; e < p.vertCount; ++e) {
            int32_t nb = p.neighbours[e];
            if (nb < 0) continue;
            // A polygon's position in the search is the middle of the edge it was entered by, so
            // the costs are approximate and StringPull finds the actual corners afterwards.
            Vector3 mid = (PolyVertex(item.poly, e) + PolyVertex(item.poly, (e + 1) % p.vertCount)) * 0.5f;
            float g = cur.g + Vector3::Distance(cur.pos, mid);
            float h = Vector3::Distance(mid, end);
            if (nb == endPoly) {
                g += h; // the last leg, so the end is reached by its true length
                h = 0;
            }
            Node& n = nodes_[static_cast<size_t>(nb)];
            // A cheaper route overwrites the node and reopens it even if it was closed. The start
            // has cost 0 and so can't be overwritten, which leaves its parent at -1 to end the
            // walk back.
            if (n.stamp == stamp_ && g >= n.g) continue;
            n = {g, g + h, mid, item.poly, stamp_, false};
            heap_.push_back({n.f, nb});
            std::push_heap(heap_.begin(), heap_.end(), cmp);
        }
    }
    if (!found) return false;
    for (int32_t at = endPoly; at >= 0; at = nodes_[static_cast<size_t>(at)].parent) {
        corridor_.push_back(at);
        if (corridor_.size() > polys_.size()) return false; // a broken parent chain; never expected
    }
    std::reverse(corridor_.begin(), corridor_.end());
    return true;
}

// The funnel over the corridor's portal edges: the apex walks to the corner where the left and right
// sides of the funnel cross, which gives the shortest path inside the corridor.
void NavMeshData::StringPull(const Vector3& start, const Vector3& end, std::vector<Vector3>& out) const {
    struct Portal {
        Vector3 left, right;
    };
    std::vector<Portal> portals;
    portals.reserve(corridor_.size() + 1);
    // Start and end are added as portals of zero width. A corridor of a single polygon thus has
    // just these two and gives a straight line.
    portals.push_back({start, start});
    for (size_t i = 0; i + 1 < corridor_.size(); ++i) {
        int from = corridor_[i];
        int e = EdgeTo(from, corridor_[i + 1]);
        const Poly& p = polys_[static_cast<size_t>(from)];
        // Polygons wind counter-clockwise, so leaving through edge (v_e, v_e+1) that edge's end is on
        // the left hand.
        portals.push_back({PolyVertex(from, (e + 1) % p.vertCount), PolyVertex(from, e)});
    }
    portals.push_back({end, end});

    out.clear();
    out.push_back(start);
    Vector3 apex = start, left = portals[0].left, right = portals[0].right;
    // Each side remembers the portal it came from, because a new corner restarts the scan from
    // there and not from the current portal.
    size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    size_t restarts = 0; // each restart moves the apex on; bad input (not-a-number) must not spin
    for (size_t i = 1; i < portals.size() && restarts <= portals.size(); ++i) {
        const Vector3& l = portals[i].left;
        const Vector3& r = portals[i].right;
        // The right side moves inwards (to the left) or stays.
        if (TriArea2(apex, right, r) >= 0) {
            // Take apex (0,0), left (-1,2) and right (1,2). A new right point (0.5,4) is still
            // right of the left side, so the funnel narrows; (-3,4) lies beyond it, so (-1,2)
            // becomes a corner. A side that coincides with the apex has no direction yet and
            // accepts the new point.
            if (SameXZ(apex, right) || TriArea2(apex, left, r) < 0) {
                right = r;
                rightIndex = i;
            } else {
                // It crossed the left side: the left point is a corner.
                apex = left;
                apexIndex = leftIndex;
                if (!SameXZ(out.back(), apex)) out.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                // The loop's own increment then goes on with the portal after the corner's.
                // Portals already passed are scanned again because the funnel now opens from a new
                // apex.
                i = apexIndex;
                ++restarts;
                continue;
            }
        }
        if (TriArea2(apex, left, l) <= 0) {
            // Mirror image of the right side: the left point may move inwards until it crosses the
            // right side, and then the right point becomes the corner.
            if (SameXZ(apex, left) || TriArea2(apex, right, l) > 0) {
                left = l;
                leftIndex = i;
            } else {
                apex = right;
                apexIndex = rightIndex;
                if (!SameXZ(out.back(), apex)) out.push_back(apex);
                left = right = apex;
                leftIndex = rightIndex = apexIndex;
                i = apexIndex;
                ++restarts;
                continue;
            }
        }
    }
    // The last corner is exactly the end and there are at least two corners, even when start and
    // end coincide.
    if (!SameXZ(out.back(), end) || out.size() == 1)
        out.push_back(end);
    else
        out.back() = end;
}

NavMeshPathStatus NavMeshData::CalculatePath(const Vector3& start, const Vector3& end,
                                             NavMeshPath& path) const {
    path.Clear();
    int sp = Locate(start);
    // A start off the surface may still be used if a polygon lies within onSurfaceVertical of it;
    // otherwise the path stays as Clear left it.
    if (sp < 0) {
        NavMeshHit near = FindNearest(start, onSurfaceVertical);
        if (!near.hit) return path.status;
        sp = near.polygon;
    }
    return CalculatePath(sp, start, end, path);
}

NavMeshPathStatus NavMeshData::CalculatePath(int startPoly, const Vector3& startIn, const Vector3& end,
                                             NavMeshPath& path) const {
    path.Clear();
    if (startPoly < 0 || startPoly >= PolyCount() || !Finite(startIn) || !Finite(end)) return path.status;
    Vector3 start = ClosestPointOnPoly(startPoly, startIn);
    // Limiting the target to the start's island makes it reachable: an end on another island or
    // off the surface is replaced by the closest point on this one, and the path is then Partial
    // unless that point falls within the surface tolerances.
    NavMeshHit target = FindNearest(end, kInfinity, polys_[static_cast<size_t>(startPoly)].island);
    if (!target.hit || !FindCorridor(startPoly, start, target.polygon, target.position)) return path.status;
    StringPull(start, target.position, path.corners);
    bool onSurface = DistXZ(target.position.x, target.position.z, end.x, end.z) <= onSurfaceHorizontal &&
                     std::fabs(target.position.y - end.y) <= onSurfaceVertical;
    path.status = onSurface ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
    return path.status;
}

// Returns true when the line is stopped, including when it can't start on the surface, and false
// when it gets to its end. Only the direction across the ground counts; the end's height is not
// used.
bool NavMeshData::Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit) const {
    hit = {};
    if (!Finite(start) || !Finite(end)) {
        hit = {start, 0, -1, true};
        return true;
    }
    int poly = Locate(start);
    if (poly < 0) {
        NavMeshHit near = FindNearest(start, onSurfaceVertical);
        if (!near.hit) {
            hit = {start, 0, -1, true};
            return true;
        }
        poly = near.polygon;
    }
    double ddx = static_cast<double>(end.x) - start.x, ddz = static_cast<double>(end.z) - start.z;
    double full = std::hypot(ddx, ddz);
    constexpr double kMaxRay = 1e5; // metres; longer lines are cut there, far beyond any surface
    if (full > kMaxRay) {
        ddx *= kMaxRay / full;
        ddz *= kMaxRay / full;
        full = kMaxRay;
    }
    auto dx = static_cast<float>(ddx), dz = static_cast<float>(ddz), length = static_cast<float>(full);
    auto at = [&](int pi, float t) {
        float x = start.x + dx * t, z = start.z + dz * t;
        return Vector3{x, HeightAt(pi, x, z), z};
    };
    if (length < 1e-6f) {
        hit = {at(poly, 0), 0, poly, false};
        return false;
    }
    // Walk from polygon to polygon through the edge the line leaves by. A probe a millimetre past the
    // exit decides where it goes on, so lines through a vertex, or along an edge, carry on correctly.
    const float probe = 1e-3f / length;
    float reached = 0, floorY = at(poly, 0).y;
    // A straight line crosses a convex polygon once, so the polygon count bounds the walk. Should
    // it run out anyway, the line is reported as stopped at the last point reached.
    for (int steps = 0; steps <= PolyCount(); ++steps) {
        const Poly& p = polys_[static_cast<size_t>(poly)];
        float exitT = kInfinity;
        int exitEdge = -1;
        for (int e = 0; e < p.vertCount; ++e) {
            Vector3 a = PolyVertex(poly, e), b = PolyVertex(poly, (e + 1) % p.vertCount);
            float ex = b.x - a.x, ez = b.z - a.z;
            // Solves for the fraction t of the line at the edge. From (1,1) along (6,0), the edge
            // from (4,0) to (4,3) gives num 9 and den -18, so t = 0.5 and the crossing is at x =
            // 4. The smallest t among the outgoing edges is where the line leaves.
            float num = Cross2(ex, ez, start.x - a.x, start.z - a.z);
            float den = Cross2(ex, ez, dx, dz);
            if (den < -1e-6f * std::sqrt(ex * ex + ez * ez) * length) { // heading out across this edge
                float t = -num / den;
                if (t < exitT) {
                    exitT = t;
                    exitEdge = e;
                }
            }
        }
        if (exitT >= 1 - probe || exitEdge < 0) {
            hit = {at(poly, 1), length, poly, false};
            return false;
        }
        // Keeps progress from running backwards when rounding puts an exit slightly before the
        // previous one.
        reached = std::max(reached, exitT);
        float qt = std::min(reached + probe, 1.0f);
        float qx = start.x + dx * qt, qz = start.z + dz * qt;
        int next = -1;
        int across = p.neighbours[exitEdge];
        if (across >= 0 && ContainsXZ(across, qx, qz)) next = across;
        if (next < 0) {
            // Covers lines that leave through a vertex, where the next polygon isn't the one
            // across the edge. Locate may return the current polygon again, which would make no
            // progress, and the half metre limit keeps the line from jumping to another storey.
            int found = Locate({qx, floorY, qz}, poly);
            if (found >= 0 && found != poly && std::fabs(HeightAt(found, qx, qz) - floorY) < 0.5f)
                next = found;
        }
        if (next < 0) {
            hit = {at(poly, reached), reached * length, poly, true};
            return true;
        }
        poly = next;
        // Carrying the height along lets the next comparison follow ramps and stairs instead of
        // the height at the start.
        floorY = HeightAt(poly, qx, qz);
    }
    hit = {at(poly, reached), reached * length, poly, true};
    return true;
}

} // namespace Engine
