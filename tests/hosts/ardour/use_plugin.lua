-- ardour7-lua use_plugin.lua FOLDER NAME SETTINGS [EXPORT_NAME [LV2_URI]]
-- What a user does next: open the session, put Scorchwire on the track (the LV2 plug-in when its
-- URI is given), set its parameters (SETTINGS as "Title=value;...", normalised, may be empty),
-- export (when an export name is given), save and close.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "common.lua")
local folder, name, settings, export_name, lv2_uri = arg[1], arg[2], arg[3], arg[4], arg[5]

local function use()
	start_engine()
	assert(load_session(folder, name), "Ardour could not open the session")
	local track = find_track()
	report("regions", track:playlist():region_list():size())
	local processor = add_scorchwire(track, lv2_uri)
	report_parameters("fresh", processor)
	set_parameters(processor, settings)
	report_parameters("set", processor)
	if export_name then
		export(track, folder .. "/export", export_name)
	end
	save()
end

use()
close()
