-- ardour7-lua reopen_session.lua FOLDER NAME EXPORT_NAME
-- Opens a saved session again: reports the plug-in's parameters as Ardour restored them, exports
-- once more and closes without saving.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "common.lua")
local folder, name, export_name = arg[1], arg[2], arg[3]

local function reopen()
	start_engine()
	assert(load_session(folder, name), "Ardour could not open the session")
	local track = find_track()
	report_parameters("reopened", scorchwire_on(track))
	export(track, folder .. "/export", export_name)
end

reopen()
close()
