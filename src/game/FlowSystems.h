#pragma once
// Every flow system the game group lists, so the group's order reads in one place.
