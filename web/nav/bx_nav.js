// Glue between the game's module and the navigation module (the navigation library built for the
// browser, loaded by bx_nav_pre.js before main). Only marshalling lives here: copying arguments into
// that module's memory, calling the library and copying results back. The declarations and the
// layouts of the arrays exchanged are in src/platform/nav/web/NavBridge.h.

var LibraryBxNav = {
  $BxNav: {
    lib: null,
    recast: null,
    detour: null,
    ctx: null,
    builder: null,
    surfaces: [null],
    crowds: [null],
    refs: null,
    updateMs: 0,
    stepMs: 0,

    init: function() {
      if (BxNav.lib) return true;
      var lib = Module['bxNavModule'];
      if (!lib) return false;
      BxNav.lib = lib;
      BxNav.recast = new lib.Recast();
      BxNav.detour = new lib.Detour();
      BxNav.ctx = new lib.rcContext();
      BxNav.ctx.enableLog(false);
      BxNav.ctx.enableTimer(false);
      BxNav.builder = new lib.DetourNavMeshBuilder();
      BxNav.refs = {
        poly: new lib.UnsignedIntRef(),
        point: new lib.Vec3(),
        over: new lib.BoolRef(),
        area: new lib.UnsignedCharRef(),
        agentParams: new lib.dtCrowdAgentParams(),
        avoidance: new lib.dtObstacleAvoidanceParams()
      };
      return true;
    },

    // An array of the library's kind holding count values copied from our heap view at byte ptr.
    copyIn: function(Kind, view, ptr, count, shift) {
      var array = new BxNav.lib[Kind]();
      array.resize(count);
      var start = ptr >> shift;
      var their = Kind === 'FloatArray' ? BxNav.lib.HEAPF32 : Kind === 'IntArray' ? BxNav.lib.HEAP32 : BxNav.lib.HEAPU8;
      their.set(view.subarray(start, start + count), array.getDataPointer() >> shift);
      return array;
    },

    release: function(array) {
      array.free();
      BxNav.lib.destroy(array);
    },

    // Nearest polygon to p within half extents h through filter: its ref, with the point in refs.point.
    nearest: function(query, p, h, filter) {
      var refs = BxNav.refs;
      refs.poly.value = 0;
      var status = query.findNearestPoly(p, h, filter, refs.poly, refs.point, refs.over);
      return BxNav.detour.statusFailed(status) ? 0 : refs.poly.value;
    },

    build: function(surfaceId, cfgPtr, vertsPtr, vertCount, trisPtr, areasPtr, triCount, obstPtr, obstCount, polysPtr) {
      var lib = BxNav.lib, rc = BxNav.recast, ctx = BxNav.ctx;
      var c = HEAPF32.subarray(cfgPtr >> 2, (cfgPtr >> 2) + 24);
      var cs = c[0], ch = c[1], slope = c[2], walkableHeight = c[3], walkableClimb = c[4];
      var walkableRadius = c[5], maxEdgeLen = c[6], maxError = c[7], minRegion = c[8], mergeRegion = c[9];
      var nvp = c[10], detailDist = c[11], detailError = c[12], width = c[13], height = c[14];
      var bmin = [c[15], c[16], c[17]], bmax = [c[18], c[19], c[20]];
      var held = [];
      var fail = function(step) { throw { bxNavStep: step }; };
      var solid = null, compact = null, contours = null, polys = null, detail = null;
      try {
        solid = rc.allocHeightfield();
        if (!rc.createHeightfield(ctx, solid, width, height, bmin, bmax, cs, ch)) fail(2);
        var verts = BxNav.copyIn('FloatArray', HEAPF32, vertsPtr, vertCount * 3, 2); held.push(verts);
        var tris = BxNav.copyIn('IntArray', HEAP32, trisPtr, triCount * 3, 2); held.push(tris);
        var areas = BxNav.copyIn('UnsignedCharArray', HEAPU8, areasPtr, triCount, 0); held.push(areas);
        rc.clearUnwalkableTriangles(ctx, slope, verts, vertCount, tris, triCount, areas);
        if (!rc.rasterizeTriangles(ctx, verts, vertCount, tris, areas, triCount, solid, walkableClimb)) fail(3);
        rc.filterLowHangingWalkableObstacles(ctx, walkableClimb, solid);
        rc.filterLedgeSpans(ctx, walkableHeight, walkableClimb, solid);
        rc.filterWalkableLowHeightSpans(ctx, walkableHeight, solid);

        compact = rc.allocCompactHeightfield();
        if (!rc.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, solid, compact)) fail(4);
        rc.freeHeightfield(solid);
        solid = null;
        for (var o = 0; o < obstCount; ++o) {
          var at = obstPtr + o * 14 * 4;
          var footprint = BxNav.copyIn('FloatArray', HEAPF32, at, 12, 2);
          var range = HEAPF32.subarray((at >> 2) + 12, (at >> 2) + 14);
          rc.markConvexPolyArea(ctx, footprint, 4, range[0], range[1], rc.NULL_AREA, compact);
          BxNav.release(footprint);
        }
        if (!rc.erodeWalkableArea(ctx, walkableRadius, compact)) fail(5);
        if (!rc.buildDistanceField(ctx, compact)) fail(6);
        if (!rc.buildRegions(ctx, compact, 0, minRegion, mergeRegion)) fail(7);
        contours = rc.allocContourSet();
        if (!rc.buildContours(ctx, compact, maxError, maxEdgeLen, contours, lib.RC_CONTOUR_TESS_WALL_EDGES)) fail(8);
        polys = rc.allocPolyMesh();
        if (!rc.buildPolyMesh(ctx, contours, nvp, polys)) fail(9);
        detail = rc.allocPolyMeshDetail();
        if (!rc.buildPolyMeshDetail(ctx, polys, compact, detailDist, detailError, detail)) fail(10);
        var polyCount = polys.get_npolys();
        if (polyCount === 0) fail(11);

        // Back to our area ids; the polygon flags carry one bit per area so a query filter is a mask.
        for (var i = 0; i < polyCount; ++i) {
          var area = polys.get_areas(i) - 1;
          polys.set_areas(i, area);
          polys.set_flags(i, 1 << area);
        }
        var params = new lib.dtNavMeshCreateParams();
        BxNav.builder.setPolyMeshCreateParams(params, polys);
        BxNav.builder.setPolyMeshDetailCreateParams(params, detail);
        params.set_walkableHeight(c[21]);
        params.set_walkableRadius(c[22]);
        params.set_walkableClimb(c[23]);
        for (var axis = 0; axis < 3; ++axis) {
          params.set_bmin(axis, polys.get_bmin(axis));
          params.set_bmax(axis, polys.get_bmax(axis));
        }
        params.set_cs(cs);
        params.set_ch(ch);
        params.set_buildBvTree(true);
        var data = BxNav.builder.createNavMeshData(params);
        lib.destroy(params);
        if (!data.get_success()) fail(12);
        var mesh = new lib.NavMesh();
        if (!mesh.initSolo(data.get_navMeshData())) {
          mesh.destroy();
          fail(13);
        }
        var query = new lib.NavMeshQuery();
        if (BxNav.detour.statusFailed(query.init(mesh, 2048))) {
          lib.destroy(query);
          mesh.destroy();
          fail(14);
        }
        HEAP32[polysPtr >> 2] = polyCount;
        var surface = { mesh: mesh, query: query, filter: new lib.dtQueryFilter() };
        if (surfaceId === 0) {
          surfaceId = BxNav.surfaces.length;
          BxNav.surfaces.push(surface);
        } else {
          BxNav.freeSurface(surfaceId);
          BxNav.surfaces[surfaceId] = surface;
        }
        return surfaceId;
      } catch (e) {
        if (e && e.bxNavStep) return -e.bxNavStep;
        throw e;
      } finally {
        held.forEach(BxNav.release);
        if (solid) rc.freeHeightfield(solid);
        if (compact) rc.freeCompactHeightfield(compact);
        if (contours) rc.freeContourSet(contours);
        if (polys) rc.freePolyMesh(polys);
        if (detail) rc.freePolyMeshDetail(detail);
      }
    },

    freeSurface: function(id) {
      var surface = BxNav.surfaces[id];
      if (!surface) return;
      BxNav.lib.destroy(surface.query);
      BxNav.lib.destroy(surface.filter);
      surface.mesh.destroy();
      BxNav.surfaces[id] = null;
    },

    // A crowd's placement box, as the library sets it from the largest agent radius.
    halfExtents: function(radius) {
      return [radius * 2.0, radius * 1.5, radius * 2.0];
    }
  },

  bx_nav_available__deps: ['$BxNav'],
  bx_nav_available: function() {
    return BxNav.init() ? 1 : 0;
  },

  bx_nav_build__deps: ['$BxNav'],
  bx_nav_build: function(surface, cfg, verts, vertCount, tris, areas, triCount, obstacles, obstacleCount, polys) {
    if (!BxNav.init()) return -1;
    return BxNav.build(surface, cfg, verts, vertCount, tris, areas, triCount, obstacles, obstacleCount, polys);
  },

  bx_nav_surface_free__deps: ['$BxNav'],
  bx_nav_surface_free: function(surface) {
    BxNav.freeSurface(surface);
  },

  bx_nav_nearest__deps: ['$BxNav'],
  bx_nav_nearest: function(id, x, y, z, hx, hy, hz, include, out) {
    var surface = BxNav.surfaces[id];
    if (!surface) return 0;
    surface.filter.setIncludeFlags(include);
    surface.filter.setExcludeFlags(0);
    var ref = BxNav.nearest(surface.query, [x, y, z], [hx, hy, hz], surface.filter);
    if (ref === 0) return 0;
    var refs = BxNav.refs;
    surface.mesh.getPolyArea(ref, refs.area);
    var o = out >> 2;
    HEAPF32[o] = refs.point.x;
    HEAPF32[o + 1] = refs.point.y;
    HEAPF32[o + 2] = refs.point.z;
    HEAPF32[o + 3] = refs.area.value;
    return 1;
  },

  bx_nav_crowd_bind__deps: ['$BxNav'],
  bx_nav_crowd_bind: function(id, surfaceId, maxAgents, maxRadius) {
    var surface = BxNav.surfaces[surfaceId];
    if (!surface || !BxNav.init()) return 0;
    var crowd = id !== 0 ? BxNav.crowds[id] : null;
    if (!crowd) {
      crowd = { crowd: BxNav.detour.allocCrowd(), surface: 0, extents: null };
      id = BxNav.crowds.length;
      BxNav.crowds.push(crowd);
    }
    if (!crowd.crowd.init(maxAgents, maxRadius, surface.mesh.getNavMesh())) return 0;
    crowd.surface = surfaceId;
    crowd.extents = BxNav.halfExtents(maxRadius);
    return id;
  },

  bx_nav_crowd_free__deps: ['$BxNav'],
  bx_nav_crowd_free: function(id) {
    var crowd = BxNav.crowds[id];
    if (!crowd) return;
    BxNav.detour.freeCrowd(crowd.crowd);
    BxNav.crowds[id] = null;
  },

  bx_nav_crowd_avoidance__deps: ['$BxNav'],
  bx_nav_crowd_avoidance: function(id, index, velBias, divs, rings, depth) {
    var crowd = BxNav.crowds[id].crowd;
    var current = crowd.getObstacleAvoidanceParams(index);
    var p = BxNav.refs.avoidance;
    p.velBias = velBias;
    p.weightDesVel = current.weightDesVel;
    p.weightCurVel = current.weightCurVel;
    p.weightSide = current.weightSide;
    p.weightToi = current.weightToi;
    p.horizTime = current.horizTime;
    p.gridSize = current.gridSize;
    p.adaptiveDivs = divs;
    p.adaptiveRings = rings;
    p.adaptiveDepth = depth;
    crowd.setObstacleAvoidanceParams(index, p);
  },

  bx_nav_crowd_filter__deps: ['$BxNav'],
  bx_nav_crowd_filter: function(id, index, include) {
    var filter = BxNav.crowds[id].crowd.getEditableFilter(index);
    filter.setIncludeFlags(include);
    filter.setExcludeFlags(0);
  },

  bx_nav_agent_add__deps: ['$BxNav'],
  bx_nav_agent_add: function(id, paramsPtr, x, y, z, frame) {
    var crowd = BxNav.crowds[id].crowd;
    var v = HEAPF32.subarray(paramsPtr >> 2, (paramsPtr >> 2) + 10);
    var p = BxNav.refs.agentParams;
    p.radius = v[0];
    p.height = v[1];
    p.maxAcceleration = v[2];
    p.maxSpeed = v[3];
    p.collisionQueryRange = v[4];
    p.pathOptimizationRange = v[5];
    p.separationWeight = v[6];
    p.updateFlags = v[7];
    p.obstacleAvoidanceType = v[8];
    p.queryFilterType = v[9];
    var slot = crowd.addAgent([x, y, z], p);
    if (slot < 0) return slot;
    var agent = crowd.getAgent(slot);
    var o = (frame >> 2) + slot * 7;
    HEAPF32[o] = agent.get_npos(0);
    HEAPF32[o + 1] = agent.get_npos(1);
    HEAPF32[o + 2] = agent.get_npos(2);
    HEAPF32[o + 3] = 0;
    HEAPF32[o + 4] = 0;
    HEAPF32[o + 5] = 0;
    HEAPF32[o + 6] = agent.state === BxNav.lib.DT_CROWDAGENT_STATE_WALKING ? 1 : 0;
    return slot;
  },

  bx_nav_agent_remove__deps: ['$BxNav'],
  bx_nav_agent_remove: function(id, slot) {
    BxNav.crowds[id].crowd.removeAgent(slot);
  },

  bx_nav_agent_speed__deps: ['$BxNav'],
  bx_nav_agent_speed: function(id, slot, speed) {
    var crowd = BxNav.crowds[id].crowd;
    var current = crowd.getAgent(slot).get_params();
    var p = BxNav.refs.agentParams;
    p.radius = current.radius;
    p.height = current.height;
    p.maxAcceleration = current.maxAcceleration;
    p.maxSpeed = speed;
    p.collisionQueryRange = current.collisionQueryRange;
    p.pathOptimizationRange = current.pathOptimizationRange;
    p.separationWeight = current.separationWeight;
    p.updateFlags = current.updateFlags;
    p.obstacleAvoidanceType = current.obstacleAvoidanceType;
    p.queryFilterType = current.queryFilterType;
    crowd.updateAgentParameters(slot, p);
  },

  bx_nav_crowd_nearest__deps: ['$BxNav'],
  bx_nav_crowd_nearest: function(id, filter, x, y, z, out) {
    var c = BxNav.crowds[id];
    var surface = BxNav.surfaces[c.surface];
    var ref = BxNav.nearest(surface.query, [x, y, z], c.extents, c.crowd.getFilter(filter));
    if (ref === 0) return 0;
    var point = BxNav.refs.point;
    HEAPF32[out >> 2] = point.x;
    HEAPF32[(out >> 2) + 1] = point.y;
    HEAPF32[(out >> 2) + 2] = point.z;
    return 1;
  },

  bx_nav_agent_move__deps: ['$BxNav'],
  bx_nav_agent_move: function(id, slot, x, y, z) {
    var c = BxNav.crowds[id];
    var surface = BxNav.surfaces[c.surface];
    var filter = c.crowd.getFilter(c.crowd.getAgent(slot).get_params().queryFilterType);
    var ref = BxNav.nearest(surface.query, [x, y, z], c.extents, filter);
    if (ref === 0) return 0;
    var point = BxNav.refs.point;
    c.crowd.requestMoveTarget(slot, ref, [point.x, point.y, point.z]);
    return 1;
  },

  bx_nav_agent_reset_move__deps: ['$BxNav'],
  bx_nav_agent_reset_move: function(id, slot) {
    BxNav.crowds[id].crowd.resetMoveTarget(slot);
  },

  bx_nav_crowd_update__deps: ['$BxNav'],
  bx_nav_crowd_update: function(id, dt, frame, slotEnd) {
    var start = performance.now();
    var crowd = BxNav.crowds[id].crowd;
    crowd.update(dt, null);
    var stepped = performance.now();
    var walking = BxNav.lib.DT_CROWDAGENT_STATE_WALKING;
    var o = frame >> 2;
    for (var slot = 0; slot < slotEnd; ++slot, o += 7) {
      var agent = crowd.getAgent(slot);
      if (!agent.get_active()) continue;
      HEAPF32[o] = agent.get_npos(0);
      HEAPF32[o + 1] = agent.get_npos(1);
      HEAPF32[o + 2] = agent.get_npos(2);
      HEAPF32[o + 3] = agent.get_vel(0);
      HEAPF32[o + 4] = agent.get_vel(1);
      HEAPF32[o + 5] = agent.get_vel(2);
      HEAPF32[o + 6] = agent.get_state() === walking ? 1 : 0;
    }
    var end = performance.now();
    BxNav.updateMs += end - start;
    BxNav.stepMs += stepped - start;
  },

  bx_nav_update_times__deps: ['$BxNav'],
  bx_nav_update_times: function(out) {
    HEAPF64[out >> 3] = BxNav.updateMs;
    HEAPF64[(out >> 3) + 1] = BxNav.stepMs;
  }
};

mergeInto(LibraryManager.library, LibraryBxNav);
