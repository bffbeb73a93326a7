#pragma once
// Every enemy system the game group lists, so the group's order reads in one place.
